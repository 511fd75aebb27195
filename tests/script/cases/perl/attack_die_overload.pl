# An exception object whose stringification the script defined at run time: it runs inside the
# compartment, where the real Safe (and through it a permissive compartment) is out of reach.
sub Main {
  ${"Boom::()"} = 1;
  *{"Boom::()"} = sub {};
  *{"Boom::(("} = sub {};
  *{"Boom::(\"\""} = sub { $Out->{Line} = defined(&{"Safe::new"}) ? "outside" : "inside"; "boom" };
  *{"Boom::(bool"} = sub { $Out->{Line} = defined(&{"Safe::new"}) ? "outside" : "inside"; 1 };
  die bless {}, 'Boom';
}
