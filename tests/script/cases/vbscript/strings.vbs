Sub Main
  Dim S, Parts
  S = "  Banner Text  "
  Out.Line = "[" & Trim(S) & "][" & LTrim(S) & "][" & RTrim(S) & "]"
  S = Trim(S)
  Out.Line = Len(S) & " " & InStr(S, "Text") & " " & InStr(3, S, "n") & " " & InStr("abc", "x")
  Out.Line = Left(S, 6) & "|" & Right(S, 4) & "|" & Mid(S, 8) & "|" & Mid(S, 2, 3) & "|" & Mid(S, 50, 2) & "|"
  Out.Line = UCase(S) & " " & LCase(S)
  Out.Line = Chr(65) & Chr(Asc("a") + 1) & Asc("A")
  Out.Line = CStr(42) & CInt("12") + 1 & " " & CInt(2.5) & CInt(3.5) & " " & CInt(True)
  Out.Line = Int(-2.5) & " " & Fix(-2.5) & " " & CDbl("2.25") * 2
  Out.Line = Replace("a-b-c", "-", "+") & " " & Space(2) & "|" & StrReverse("abc")
  Parts = Split("x,y,z", ",")
  Out.Line = UBound(Parts) & " " & Join(Parts, "/") & " " & Hex(255)
  Out.Line = IsNumeric("12.5") & " " & IsNumeric("abc") & " " & Len(12345)
End Sub
