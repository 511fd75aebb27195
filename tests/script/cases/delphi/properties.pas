procedure Main;
begin
  Out.Line := IntToStr(BannerForm.Width) + 'x' + IntToStr(BannerForm.Height) + ' tag ' + IntToStr(BannerForm.Tag);
  Out.Line := BannerForm.Label1.Caption + ' at ' + IntToStr(BannerForm.Label1.Left);
  BannerForm.Tag := 7;
  BannerForm.Label1.Left := BannerForm.Label1.Left + BannerForm.Tag * 10;
  BannerForm.Label1.Caption := 'Frame ' + IntToStr(BannerForm.Tag);
  BannerForm.Label1.Font.Color := clRed;
  BannerForm.Label1.Font.Size := BannerForm.Label1.Font.Size + 4;
  BannerForm.Shape1.Brush.Color := $00FF00;
  BannerForm.Label1.Visible := False;
  BannerForm.Label1.Alignment := 'taCenter';
  BannerForm.Label1.Ratio := 0.25;
  BannerForm.Color := clYellow;
  Out.Line := BannerForm.Label1.Caption + ' at ' + IntToStr(BannerForm.Label1.Left);
  Out.Line := IntToStr(BannerForm.Label1.Font.Color) + ' ' + IntToStr(BannerForm.Label1.Font.Size);
  Out.Line := IntToHex(BannerForm.Shape1.Brush.Color, 6) + ' ' + BoolToStr(BannerForm.Label1.Visible);
  Out.Line := BannerForm.Label1.Alignment + ' ' + FloatToStr(BannerForm.Label1.Ratio);
  Out.Line := BannerForm.Label1.Font.Name + ' ' + IntToStr(BannerForm.Color);
  Out.Line := BannerForm.Label1.Name + ' ' + BannerForm.Name;
  with BannerForm.Shape1 do
  begin
    Left := 5;
    Top := Left + 1;
    Caption := 'shape';
  end;
  with BannerForm, Label1.Font do
    Color := Width;
  Out.Line := IntToStr(BannerForm.Shape1.Left) + ' ' + IntToStr(BannerForm.Shape1.Top) + ' ' + BannerForm.Shape1.Caption;
  Out.Line := IntToStr(BannerForm.Label1.Font.Color);
end;
