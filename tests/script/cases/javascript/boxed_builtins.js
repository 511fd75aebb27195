// What scripts use still works in the boxed process: dates, formatting, patterns, Unicode.
function Main() {
  Out.Line = new Date(Date.UTC(2020, 1, 29, 12)).toISOString();
  Out.Line = typeof new Date().getTimezoneOffset() + " " + (new Date(0).getFullYear() >= 1969);
  Out.Line = (1234.5).toFixed(2) + " " + JSON.stringify({a: [1, "x"]}) + " " + JSON.parse("[2.5]")[0];
  Out.Line = "\u00e9".normalize("NFD").length + " " + "b".localeCompare("a") + " " + "\u00c9".toLowerCase().charCodeAt(0);
  Out.Line = /(\d+)-(\d+)/.exec("12-34").slice(1).join("+") + " " + [3, 10, 2].sort().join(",");
  Out.Line = Math.floor(Math.random() * 0) + " " + Math.round(Math.sin(Math.PI / 2));
}
