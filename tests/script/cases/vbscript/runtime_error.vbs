Sub Main
  Out.Line = "before"
  Out.Line = Nonsense(1)
  Out.Line = "after"
End Sub
