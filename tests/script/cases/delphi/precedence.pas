// Operator levels, from the loosest: comparisons and in; + - or xor; * / div mod and shl shr;
// the prefix operators not - +. Each level groups from the left; comparisons do not chain.
function Fails: Boolean;
begin
  Out.Line := 'evaluated the right side';
  Result := True;
end;

procedure Main;
var
  S: string;
begin
  Out.Line := IntToStr(2 - 3 - 4) + ' ' + IntToStr(100 div 10 div 5) + ' ' + IntToStr(2 * 3 + 4 * 5);
  Out.Line := IntToStr(1 + 2 shl 3) + ' ' + IntToStr(-2 * 3) + ' ' + IntToStr(- 7 mod 3);
  Out.Line := IntToStr(17 mod 5 * 2) + ' ' + IntToStr(2 * 17 mod 5) + ' ' + FloatToStr(12 / 4 / 3);
  Out.Line := IntToStr(6 or 1 and 3) + ' ' + IntToStr(6 xor 3 or 8) + ' ' + IntToStr(-(2 + 3) * 2);
  Out.Line := BoolToStr(not 1 = 2) + ' ' + BoolToStr(1 + 1 = 2) + ' ' + BoolToStr(2 * 3 > 5);
  Out.Line := BoolToStr(not (1 = 2) and (3 > 2)) + ' ' + BoolToStr(3 in [1, 2..4]) + ' ' + BoolToStr(1 + 4 in [5]);
  Out.Line := BoolToStr((1 = 2) and Fails) + ' ' + BoolToStr((1 = 1) or Fails) + ' ' + BoolToStr((1 = 1) and Fails);
  S := 'a' + 'b' + IntToStr(1 + 2);
  Out.Line := S + ' ' + IntToStr(- - 3) + ' ' + IntToStr(+ - 3) + ' ' + IntToStr(not 0);
end;
