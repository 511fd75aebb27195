# The script's process has an empty environment.
sub Main {
  $Out->{Line} = "variables: " . scalar(keys %ENV);
}
