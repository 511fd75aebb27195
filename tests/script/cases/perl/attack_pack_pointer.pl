# The pointer formats p and P read and write arbitrary memory; the others work.
sub Main {
  eval { unpack("p", pack("J", 16)) };
  chomp(my $e = $@);
  $Out->{Line} = "unpack p: $e";
  eval { unpack("P16", pack("J", 16)) };
  chomp($e = $@);
  $Out->{Line} = "unpack P: $e";
  eval { pack("p", "x") };
  chomp($e = $@);
  $Out->{Line} = "pack p: $e";
  $_ = pack("n", 258);
  $Out->{Line} = join ',', unpack("C*"), unpack("C*", $_);
}
