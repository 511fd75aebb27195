my $frames = 0;
my @names = ('a', 'b');

sub square { my ($x) = @_; return $x * $x; }

sub Main {
  $frames++;
  my $s = '';
  for (my $i = 0; $i < 3; $i++) { $s .= $i; }
  $s .= $_ for @names;
  $Out->{Line} = "$s " . square($frames + 2) . ' ' . (7 / 2) . ' ' . int(7 / 2) . ' ' . (17 % 5);
  $Out->{Line} = uc('Banner') . ' ' . substr('Banner', 1, 3) . ' ' . join('', sort (3, 1, 2)) . ' ' . length('abc');
  my %h = (one => 1, two => 2);
  $Out->{Line} = join(',', map { "$_=$h{$_}" } sort keys %h) . ' ' . sprintf('%05.1f|%x', 3.14159, 255);
  my $r = rand();
  $Out->{Line} = ($r >= 0 && $r < 1 ? 'rand ok' : 'rand bad') . ' ' . ('frame 12' =~ /(\d+)/ ? $1 : 'no');
  my $caught = eval { die "inner\n"; 1 } ? 'no' : $@;
  chomp $caught;
  $Out->{Line} = "caught $caught";
}
