# A sort comparator that never returns.
sub Main {
  $Out->{Line} = "start";
  my @x = sort { 1 while 1; 0 } (2, 1);
}
