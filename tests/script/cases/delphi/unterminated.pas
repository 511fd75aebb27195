procedure Main;
begin
  Out.Line := 'open;
end;
