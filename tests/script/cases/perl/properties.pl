sub Main {
  my $form = $BannerForm;
  $Out->{Line} = "$form->{Width}x$form->{Height} tag $form->{Tag}";
  $form->{Tag} = 7;
  $form->{Label1}->{Left} = $form->{Label1}->{Left} + $form->{Tag} * 10;
  $form->{Label1}{Caption} = "Frame $form->{Tag}";
  my $font = $form->{Label1}{Font};
  $font->{Color} = 'clRed';
  $font->{Size} += 4;
  $form->{Shape1}{Brush}{Color} = 0x00FF00;
  $form->{Label1}{Visible} = 0;
  $form->{Label1}{Alignment} = 'taCenter';
  $form->{Label1}{Ratio} = 0.25;
  $Out->{Line} = "$form->{Label1}{Caption} at $form->{Label1}{Left}";
  $Out->{Line} = "$font->{Color} $font->{Size} " . sprintf('%X', $form->{Shape1}{Brush}{Color});
  $Out->{Line} = "$form->{Label1}{Visible} $form->{Label1}{Alignment} $form->{Label1}{Ratio}";
  $Out->{Line} = join(',', keys %$form) . ' ' . (exists $form->{Label1} ? 'has' : 'lacks') . ' ' . (exists $form->{Label2} ? 'has' : 'lacks');
  eval { $form->{Label1}{Font} = 5; };
  $Out->{Line} = "caught $@";
  $form->{Label1}{Alignment} = 'taNowhere';
}
