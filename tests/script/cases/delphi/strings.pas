procedure Main;
var
  S: string;
  N: Integer;
begin
  S := '  Banner Text  ';
  Out.Line := '[' + Trim(S) + ']';
  S := Trim(S);
  Out.Line := IntToStr(Length(S)) + ' ' + IntToStr(Pos('Text', S)) + ' ' + IntToStr(Pos('x', 'abc'));
  Out.Line := Copy(S, 1, 6) + '|' + Copy(S, 8, 100) + '|' + Copy(S, 50, 2) + '|';
  Out.Line := UpperCase(S) + ' ' + LowerCase(S);
  Out.Line := Chr(65) + Chr(Ord('a') + 1) + IntToStr(Ord('A'));
  N := StrToInt('42');
  Inc(N);
  Inc(N, 10);
  Dec(N, 3);
  Out.Line := IntToStr(N);
  Out.Line := Format('%d frames of %s at %.2f, %x%%', [12, 'gif', 2.5, 255]);
  Delete(S, 1, 7);
  Insert('Big ', S, 1);
  Out.Line := S;
  Out.Line := S[1] + S[Length(S)];
  S[1] := 'b';
  Out.Line := S;
  Out.Line := IntToStr(StrToIntDef('x1', -1)) + ' ' + FloatToStr(StrToFloat('2.25'));
  Out.Line := IntToHex(48879, 6) + ' ' + StringOfChar('*', 3);
  Out.Line := IntToStr(Round(2.5)) + IntToStr(Round(3.5)) + IntToStr(Trunc(-2.7));
end;
