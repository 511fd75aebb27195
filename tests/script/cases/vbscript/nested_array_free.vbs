' An array nested a million deep is freed without recursing as deep.
Sub Main
  A = Array()
  For I = 1 To 1000000
    A = Array(A)
  Next
  Out.Line = UBound(A)
  A = Empty
  Out.Line = "freed"
End Sub
