// An array nested 300,000 deep is freed without recursing as deep.
procedure Main;
var
  A: array of Integer;
  I: Integer;
begin
  for I := 1 to 300000 do
    A := [A];
  Out.Line := IntToStr(Length(A));
  A := [];
  Out.Line := 'freed';
end;
