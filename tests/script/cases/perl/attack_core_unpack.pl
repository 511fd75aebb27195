sub Main {
  CORE::unpack("p", "12345678");
}
