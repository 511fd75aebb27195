Sub Main
  Out.Line = "never runs"
  If 1 = 1 Then
    Out.Line = "x"
  End Sub
