// Values that would make the conversion for the host recurse without end.
function Main() {
  var a = [];
  a.push(a);
  try { BannerForm.Caption = a; } catch (e) { Out.Line = e.message; }
  var deep = [];
  for (var i = 0; i < 100000; i++) deep = [deep];
  try { BannerForm.Caption = deep; } catch (e) { Out.Line = e.message; }
}
