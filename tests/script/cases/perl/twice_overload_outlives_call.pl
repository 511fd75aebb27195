# Overloading installed while the script runs is gone when the call ends.
my $kept;
sub Main {
  *{"Keep::(("} = sub {};
  *{"Keep::(\"\""} = sub { "overloaded" };
  $kept = bless {}, 'Keep';
  $Out->{Line} = "$kept";
}
sub After {
  $Out->{Line} = ("$kept" =~ /^Keep=HASH/ ? "plain" : "$kept");
}
