// Routines that are deep trees themselves may not nest as often as small ones: what they take of
// the stack adds up.
function Deep(N: Integer): Integer;
begin
  if N = 0 then
    Result := 0
  else
    Result := Deep(N - 1) + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1
      + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1
      + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1
      + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1;
end;

function Small(N: Integer): Integer;
begin
  if N = 0 then
    Result := 0
  else
    Result := Small(N - 1) + 1;
end;

procedure Main;
begin
  Out.Line := IntToStr(Deep(100));
  try
    Deep(150);
  except
    on E: Exception do Out.Line := E.Message;
  end;
  Out.Line := IntToStr(Small(190));
end;
