const
  Greeting = 'Hello';
  Count = 3;
var
  Total: Integer;
  Name: string;
  Ratio: Double;
  Done: Boolean;

procedure Main;
var
  I: Integer;
begin
  Out.Line := IntToStr(Total) + '|' + Name + '|' + FloatToStr(Ratio) + '|' + BoolToStr(Done);
  Total := Count * 4 + 2;
  Out.Line := IntToStr(Total);
  Out.Line := IntToStr(17 div 5) + ' ' + IntToStr(17 mod 5) + ' ' + IntToStr(-17 div 5);
  Out.Line := FloatToStr(7 / 2);
  Out.Line := Greeting + ', ' + 'it''s' + #32 + 'me';
  I := (2 + 3) * -2;
  Out.Line := IntToStr(I);
  Out.Line := IntToStr($FF) + ' ' + IntToStr(1 shl 4) + ' ' + IntToStr(6 and 3) + ' ' + IntToStr(6 or 1);
  Out.Line := BoolToStr((1 < 2) and not (3 = 4));
  Out.Line := BoolToStr('abc' < 'abd');
  Ratio := 1.5e2;
  Out.Line := FloatToStr(Ratio);
end;
