sub Main {
  $Out->{Line} = 'before';
  my $zero = 0;
  my $x = 1 / $zero;
}
