sub Main {
  system('true');
}
