sub Main {
  my $x = `true`;
}
