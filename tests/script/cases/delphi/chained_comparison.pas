// Comparisons do not chain.
procedure Main;
begin
  if 1 = 1 = True then
    Out.Line := 'never runs';
end;
