var
  Calls: Integer;

function Square(X: Integer): Integer;
begin
  Inc(Calls);
  Result := X * X;
end;

function Factorial(N: Integer): Integer;
begin
  if N <= 1 then
    Factorial := 1
  else
    Factorial := N * Factorial(N - 1);
end;

procedure Swap(var A, B: Integer);
var
  T: Integer;
begin
  T := A;
  A := B;
  B := T;
end;

procedure Twice(X: Integer);
begin
  X := X * 2;
end;

function Greet(const Name: string; Punct: string = '!'): string;
begin
  Result := 'Hi ' + Name + Punct;
end;

function FirstOver(Limit: Integer): Integer;
var
  I: Integer;
begin
  Result := -1;
  for I := 1 to 100 do
    if I * I > Limit then
    begin
      Result := I;
      Exit;
    end;
end;

procedure Main;
var
  P, Q: Integer;
begin
  Out.Line := IntToStr(Square(7)) + ' ' + IntToStr(Square(Square(2)));
  Out.Line := 'calls ' + IntToStr(Calls);
  Out.Line := IntToStr(Factorial(10));
  P := 1;
  Q := 2;
  Swap(P, Q);
  Out.Line := IntToStr(P) + IntToStr(Q);
  Twice(P);
  Out.Line := IntToStr(P);
  Out.Line := Greet('Ann') + ' ' + Greet('Bob', '?');
  Out.Line := IntToStr(FirstOver(50));
end;
