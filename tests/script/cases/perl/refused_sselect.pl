sub Main {
  select(undef, undef, undef, 100000);
}
