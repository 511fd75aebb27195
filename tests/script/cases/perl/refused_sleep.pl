sub Main {
  sleep(100000);
}
