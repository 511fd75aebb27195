procedure Main;
begin
  try
    BannerForm.Name := 'Other';
  except
    on E: Exception do
      Out.Line := 'caught ' + E.Message;
  end;
  Out.Line := BannerForm.Name;
end;
