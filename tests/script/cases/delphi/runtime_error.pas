procedure Main;
begin
  Out.Line := 'before';
  Out.Line := Undeclared + 1;
  Out.Line := 'after';
end;
