' Heavy built-ins and declarations size what they make before they make it.
Sub Main
  On Error Resume Next
  Parts = Split(Space(1000), " ")
  Out.Line = UBound(Parts)
  Parts = Split(Space(16000000), " ")
  Out.Line = Err.Description
  Err.Clear
  ReDim Grid(1000, 4611686018427387904)
  Out.Line = Err.Description
  Err.Clear
  ReDim Grid(1000000000, -1)
  Out.Line = Err.Description
  Err.Clear
  ReDim Grid(9, 99)
  Out.Line = UBound(Grid) & " " & UBound(Grid(0))
End Sub
