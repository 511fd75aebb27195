' An array nested 300,000 deep is freed without recursing as deep.
Sub Main
  A = Array()
  For I = 1 To 300000
    A = Array(A)
  Next
  Out.Line = UBound(A)
  A = Empty
  Out.Line = "freed"
End Sub
