Sub Main
  Dim I
  Out.Line = "start"
  Do
    I = I + 1
  Loop
End Sub
