function Main() {
  Out.Line = "start";
  for (;;) {
    try {
      while (true) {}
    } catch (e) {
      Out.Line = "caught " + e;
    }
  }
}
