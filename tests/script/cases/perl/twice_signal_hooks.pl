# Hooks and handlers set through %SIG do not outlast the call.
sub Main {
  $SIG{__DIE__} = sub { $Out->{Line} = "die hook ran" };
  $SIG{__WARN__} = sub { $Out->{Line} = "warn hook ran" };
  $SIG{TERM} = 'IGNORE';
  $Out->{Line} = "set";
}
sub After {
  eval { die "x\n" };
  warn "w\n";
  $Out->{Line} = "after: TERM " . ($SIG{TERM} eq 'IGNORE' ? 'ignored' : 'default');
}
