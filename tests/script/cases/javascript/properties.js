function Main() {
  var form = BannerForm;
  Out.Line = form.Width + "x" + form.Height + " tag " + form.Tag;
  form.Tag = 7;
  form.Label1.Left = form.Label1.Left + form.Tag * 10;
  form.Label1.Caption = "Frame " + form.Tag;
  var font = form.Label1.Font;
  font.Color = "clRed";
  font.Size += 4;
  form.Shape1.Brush.Color = 0x00FF00;
  form.Label1.Visible = false;
  form.Label1.Alignment = "taCenter";
  form.Label1.Ratio = 0.25;
  Out.Line = form.Label1.Caption + " at " + form.Label1.Left;
  Out.Line = font.Color + " " + font.Size + " " + form.Shape1.Brush.Color.toString(16);
  Out.Line = form.Label1.Visible + " " + form.Label1.Alignment + " " + form.Label1.Ratio;
  Out.Line = (font === form.Label1.Font) + " " + Object.keys(form).join(",");
  Out.Line = JSON.stringify(font) + " " + ("Label1" in form) + " " + form.Label2;
  try {
    form.Label1.Font = 5;
  } catch (e) {
    Out.Line = "caught " + e.message;
  }
  form.Label1.Alignment = "taNowhere";
}
