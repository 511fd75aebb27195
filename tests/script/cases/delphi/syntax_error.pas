procedure Main;
begin
  Out.Line := 'never runs';
  if 1 = 1 then
    Out.Line := 'x'
  Out.Line := 'y';
end;
