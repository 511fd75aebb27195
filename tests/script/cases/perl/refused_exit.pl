sub Main {
  exit(0);
}
