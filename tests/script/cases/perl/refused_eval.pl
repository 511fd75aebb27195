sub Main {
  eval 'print 1';
}
