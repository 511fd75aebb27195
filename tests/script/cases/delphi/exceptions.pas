procedure Fail(const Why: string);
begin
  raise Exception.Create('failed: ' + Why);
end;

procedure Main;
var
  N: Integer;
begin
  try
    N := 10 div 0;
    Out.Line := 'not reached';
  except
    on E: Exception do
      Out.Line := 'caught ' + E.Message;
  end;
  try
    Fail('one');
  except
    Out.Line := 'caught without name';
  end;
  try
    try
      Out.Line := 'body';
      Fail('two');
    finally
      Out.Line := 'finally';
    end;
  except
    on E: Exception do
      Out.Line := E.Message;
  end;
  try
    try
      StrToInt('abc');
    except
      Out.Line := 'inner';
      raise;
    end;
  except
    on E: Exception do
      Out.Line := 'outer ' + E.Message;
  end;
  Fail('three');
  Out.Line := 'not reached';
end;
