sub Main {
  $Out->{Line} = 'start';
  while (1) {
    eval { 1 while 1; };
  }
}
