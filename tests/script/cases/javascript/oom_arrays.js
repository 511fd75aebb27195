function Main() {
  var a = [];
  for (;;) a.push(new Array(10000000).fill(1.5));
}
