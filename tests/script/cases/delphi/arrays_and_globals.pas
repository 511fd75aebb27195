var
  Frames: array[0..4] of Integer;
  Started: string = 'no';
  Names: array of string;

procedure Main;
var
  I, Sum: Integer;
  Grid: array[0..2, 0..1] of Integer;
  C: string;
begin
  Out.Line := 'started ' + Started;
  for I := 0 to High(Frames) do
    Frames[I] := I * I;
  for I in Frames do
    Sum := Sum + I;
  Out.Line := IntToStr(Length(Frames)) + ' ' + IntToStr(Sum);
  Grid[2, 1] := 9;
  Out.Line := IntToStr(Grid[2, 1]) + IntToStr(Grid[0, 0]);
  Out.Line := IntToStr(Length(Names));
  for C in ['a', 'b'] do
    Out.Line := C;
  Frames[5] := 1;
end;

begin
  Started := 'yes';
end.
