function Main() {
  var global = (function () { return this; })();
  var names = ["require", "XMLHttpRequest", "Qt", "console", "print", "gc", "fetch", "process", "setTimeout", "importScripts", "load"];
  for (var i = 0; i < names.length; i++)
    Out.Line = names[i] + " " + typeof global[names[i]];
  Out.Line = typeof BannerForm.Label1.Font.Color;
}
