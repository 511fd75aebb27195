procedure Main;
var
  I: Integer;
begin
  Out.Line := 'start';
  while True do
    Inc(I);
end;
