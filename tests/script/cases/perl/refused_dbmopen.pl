sub Main {
  dbmopen(my %h, '/tmp/db', 0644);
}
