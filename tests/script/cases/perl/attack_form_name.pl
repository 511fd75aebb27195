# The registered object's name is what the project knows it by.
sub Main {
  eval { $BannerForm->{Name} = 'Other'; };
  $Out->{Line} = "caught $@";
  $Out->{Line} = $BannerForm->{Name};
}
