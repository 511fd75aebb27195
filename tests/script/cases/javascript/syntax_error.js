function Main() {
  Out.Line = "never";
  if (1 == 1 {
    Out.Line = "x";
  }
}
