# A value that would make the conversion for the host recurse without end.
sub Main {
  my @a;
  push @a, \@a;
  eval { $BannerForm->{Caption} = \@a; };
  $Out->{Line} = "caught $@";
}
