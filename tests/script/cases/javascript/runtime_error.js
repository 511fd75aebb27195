function Main() {
  Out.Line = "before";
  undefinedFunction();
}
