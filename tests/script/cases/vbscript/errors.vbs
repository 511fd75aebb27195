Sub Fail(Why)
  Err.Raise 5, "test", "failed: " & Why
End Sub

Sub Main
  Dim N
  On Error Resume Next
  N = 10 \ 0
  Out.Line = "resumed " & Err.Number & " " & Err.Description
  Err.Clear
  Out.Line = "cleared " & Err.Number
  Fail "one"
  Out.Line = Err.Description
  On Error GoTo 0
  Out.Line = "number " & Err.Number
  Fail "two"
  Out.Line = "not reached"
End Sub
