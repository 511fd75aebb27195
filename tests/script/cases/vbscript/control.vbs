Sub Main()
  Dim I, Sum, S
  For I = 1 To 5
    Sum = Sum + I
  Next
  Out.Line = "sum " & Sum
  S = ""
  For I = 10 To 1 Step -3
    S = S & I & ","
  Next I
  Out.Line = "step " & S
  For I = 5 To 1
    Out.Line = "never"
  Next
  I = 0
  Do While I < 10
    I = I + 1
    If I > 7 Then Exit Do
    If I Mod 2 = 0 Then
      S = S & "e"
    ElseIf I = 3 Then
      S = S & "three"
    Else
      S = S & "o"
    End If
  Loop
  Out.Line = "do " & S & " at " & I
  I = 0
  Do
    I = I + 3
  Loop Until I > 10
  Out.Line = "until " & I
  Do Until I = 0
    I = I - 4
    If I < 0 Then I = 0
  Loop
  Out.Line = "down to " & I
  Do
    I = I + 1
  Loop While I < 4
  While I < 6
    I = I + 1
  Wend
  Out.Line = "wend " & I
  For Each S In Array("a", 2, "c")
    Out.Line = "each " & S
  Next
  For I = 0 To 7
    Select Case I
      Case 0
        Out.Line = "zero"
      Case 1, 2
        Out.Line = "small"
      Case 3 To 4
        Out.Line = "range"
      Case Is >= 7
        Out.Line = "big"
      Case Else
        Out.Line = "other " & I
    End Select
  Next
  If I = 8 Then Out.Line = "single" Else Out.Line = "else"
  If I <> 8 Then Out.Line = "no" Else Out.Line = "single else" : Out.Line = "same line"
End Sub
