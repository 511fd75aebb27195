sub Main {
  require POSIX;
}
