Dim Frames(4)

Sub Main
  Dim I, Sum, Grid(2, 1), List()
  For I = 0 To UBound(Frames)
    Frames(I) = I * I
  Next
  For Each I In Frames
    Sum = Sum + I
  Next
  Out.Line = UBound(Frames) + 1 & " " & Sum
  Grid(2, 1) = 9
  Out.Line = Grid(2, 1) & "|" & Grid(0, 0) & "|"
  ReDim List(1)
  List(1) = "kept"
  ReDim Preserve List(3)
  Out.Line = UBound(List) & " " & List(1)
  Frames(5) = 1
End Sub
