sub Main {
  socket(my $s, 2, 1, 0);
}
