# Socket functions are refused when the script is compiled.
sub Main {
  socket(my $s, 2, 1, 6);
  connect($s, pack("Sna4x8", 2, 47913, "\x7f\0\0\1"));
}
