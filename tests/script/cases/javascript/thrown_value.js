function Main() {
  throw "plain text";
}
