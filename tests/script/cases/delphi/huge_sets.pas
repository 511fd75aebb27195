// Sets and arrays are sized before they are made: no more than 1048576 elements in all.
procedure Main;
var
  A: array of Integer;
begin
  A := [1..3, 7..9];
  Out.Line := IntToStr(Length(A));
  try
    A := [1..10, 0..1048570];
  except
    on E: Exception do Out.Line := E.Message;
  end;
  try
    A := [0..1048576];
  except
    on E: Exception do Out.Line := E.Message;
  end;
  try
    A := [-9223372036854775807..9223372036854775807];
  except
    on E: Exception do Out.Line := E.Message;
  end;
  try
    A := [9223372036854775806..9223372036854775807];
    Out.Line := IntToStr(Length(A));
  except
    on E: Exception do Out.Line := E.Message;
  end;
  Out.Line := BoolToStr(5000000000 in [1..9223372036854775807]);
end;
