function Main() {
  import("/etc/hostname");
}
