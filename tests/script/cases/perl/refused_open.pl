sub Main {
  open(my $f, '<', '/etc/hostname');
}
