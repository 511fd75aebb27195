Dim Calls

Function Square(X)
  Calls = Calls + 1
  Square = X * X
End Function

Function Factorial(N)
  If N <= 1 Then
    Factorial = 1
  Else
    Factorial = N * Factorial(N - 1)
  End If
End Function

Sub Swap(A, B)
  Dim T
  T = A : A = B : B = T
End Sub

Sub Twice(ByVal X)
  X = X * 2
End Sub

Function FirstOver(Limit)
  Dim I
  FirstOver = -1
  For I = 1 To 100
    If I * I > Limit Then
      FirstOver = I
      Exit Function
    End If
  Next
End Function

Sub Main
  Dim P, Q
  Out.Line = Square(7) & " " & Square(Square(2))
  Out.Line = "calls " & Calls
  Out.Line = Factorial(10)
  P = 1 : Q = 2
  Swap P, Q
  Out.Line = P & Q
  Call Swap(P, Q)
  Out.Line = P & Q
  Twice P
  Out.Line = P
  Out.Line = FirstOver(50)
End Sub
