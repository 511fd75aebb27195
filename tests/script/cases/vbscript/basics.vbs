Option Explicit
Const Greeting = "Hello", Count = 3
Dim Total, Started
Started = "yes"

Sub Main
  Dim I
  Out.Line = "started " & Started & " total " & Total & "|" & IsEmpty(Total)
  Total = Count * 4 + 2
  Out.Line = Total
  Out.Line = (17 \ 5) & " " & (17 Mod 5) & " " & (-17 \ 5) & " " & (7 / 2)
  Out.Line = Greeting & ", it""s " & 1 + 2 & "!"
  I = (2 + 3) * -2 : Out.Line = I
  Out.Line = 2 ^ 10 & " " & -2 ^ 2 & " " & &HFF
  Out.Line = ((1 < 2) And Not (3 = 4)) & " " & (6 And 3) & " " & (6 Or 1) & " " & (True Xor True)
  Out.Line = ("abc" < "abd") & " " & ("B" = "b")
  Out.Line = 1.5E2 + 0.25
End Sub
