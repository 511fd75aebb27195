sub Main {
  unlink('/tmp/x');
}
