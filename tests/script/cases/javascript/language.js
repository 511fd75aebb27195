var frames = 0;
const names = ["a", "b"];

function square(x) { return x * x; }

function Main() {
  frames++;
  var s = "";
  for (var i = 0; i < 3; i++) s += i;
  for (const n of names) s += n;
  Out.Line = s + " " + square(frames + 2) + " " + (7 / 2) + " " + Math.floor(7 / 2) + " " + (17 % 5);
  Out.Line = "Banner".toUpperCase() + " " + "Banner".substr(1, 3) + " " + [3, 1, 2].sort().join("");
  var r = Math.random();
  Out.Line = (r >= 0 && r < 1) + " " + parseInt("42") + " " + String(1.5) + " " + (1 + "2");
  switch (frames) {
    case 1: Out.Line = "one"; break;
    default: Out.Line = "other";
  }
  try {
    null.x;
  } catch (e) {
    Out.Line = "caught " + e.name;
  } finally {
    Out.Line = "finally";
  }
}
