# What scripts use still works in the boxed process: time, formatting, sorting, patterns.
sub Main {
  my @t = gmtime(86400 * 366);
  $Out->{Line} = join ',', $t[5] + 1900, $t[4] + 1, $t[3], (scalar(localtime(0)) =~ /19(69|70)/ ? 'epoch' : 'other');
  $Out->{Line} = join ' ', sort { $b <=> $a } map { sprintf('%.2f', $_ / 4) } 1 .. 4;
  $Out->{Line} = "a1b22c333" =~ s/(\d+)/<$1>/gr;
  $Out->{Line} = (uc("caf\x{e9}\x{101}") eq "CAF\x{c9}\x{100}" ? 'unicode case' : 'bytes') . ' ' . ("\x{e9}t\x{e9}" =~ /^\p{L}+$/ ? 'letters' : 'none');
  $Out->{Line} = join ',', map { int(rand(1)) } 1 .. 3;
}
