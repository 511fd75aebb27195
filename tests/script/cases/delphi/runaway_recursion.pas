procedure Deeper(N: Integer);
begin
  Deeper(N + 1);
end;

procedure Main;
var
  N: Integer;
begin
  try
    Deeper(0);
  except
    on E: Exception do Out.Line := E.Message;
  end;
  repeat
    try
      try
        N := N + 1;
      finally
        N := N - 1;
      end;
    except
      Out.Line := 'a stop is not an exception the script can catch';
    end;
  until False;
end;
