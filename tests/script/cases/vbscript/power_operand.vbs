' The operand of ^ is a plain value: a sign needs parentheses.
Sub Main
  Out.Line = 2 ^ -1
End Sub
