procedure Main;
var
  I, Sum: Integer;
  S: string;
begin
  for I := 1 to 5 do
    Sum := Sum + I;
  Out.Line := 'sum ' + IntToStr(Sum);
  S := '';
  for I := 3 downto 1 do
    S := S + IntToStr(I);
  Out.Line := 'down ' + S;
  for I := 5 to 1 do
    Out.Line := 'never';
  I := 0;
  while I < 10 do
  begin
    Inc(I);
    if I mod 2 = 0 then
      Continue;
    if I > 7 then
      Break;
    S := S + ',' + IntToStr(I);
  end;
  Out.Line := 'while ' + S + ' stop at ' + IntToStr(I);
  I := 0;
  repeat
    I := I + 3;
  until I > 10;
  Out.Line := 'repeat ' + IntToStr(I);
  for I := 0 to 6 do
    case I of
      0: Out.Line := 'zero';
      1, 2: Out.Line := 'small';
      3..4: begin
              Out.Line := 'range';
            end;
    else
      Out.Line := 'other ' + IntToStr(I);
    end;
  case 'b' of
    'a': Out.Line := 'a';
    'b': Out.Line := 'b';
  end;
  I := 6;
  if I = 6 then Out.Line := 'if' else Out.Line := 'else';
  if I <> 6 then Out.Line := 'no' else if I = 6 then Out.Line := 'else if';
  if I in [1, 3, 5..7] then Out.Line := 'in set';
end;
