procedure Try1;
begin
  try
    BannerForm.Label1.Alignment := 'taNowhere';
  except
    on E: Exception do Out.Line := E.Message;
  end;
end;

procedure Main;
begin
  Try1;
  try
    BannerForm.Label1.Font := 5;
  except
    on E: Exception do Out.Line := E.Message;
  end;
  try
    Out.Line := IntToStr(BannerForm.Label1.Visible.Left);
  except
    on E: Exception do Out.Line := E.Message;
  end;
  Out.Line := IntToStr(BannerForm.Label2.Left);
end;
