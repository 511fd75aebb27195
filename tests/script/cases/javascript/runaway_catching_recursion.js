// Recursion that catches every error it meets; only the time limit ends it.
function f() { try { f(); } catch (e) { f(); } }
function Main() {
  Out.Line = "start";
  f();
}
