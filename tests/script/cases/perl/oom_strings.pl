sub Main {
  my @a;
  push @a, "x" x 10_000_000 while 1;
}
