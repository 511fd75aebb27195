// A promise job never runs after the call, where nothing would stop it.
function Main() {
  Promise.resolve().then(function () { for (;;) {} });
  Out.Line = "queued";
}
