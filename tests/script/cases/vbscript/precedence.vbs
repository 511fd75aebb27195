' Operator levels, from the loosest: Xor, Or, And, Not, comparisons and Is, &, + -, Mod, \, * /,
' prefix - +, ^. Each level groups from the left.
Sub Main
  Out.Line = (True Or False And False) & " " & (True Xor True Or True) & " " & (False And True Or True)
  Out.Line = (Not 1 = 2) & " " & (Not Not True) & " " & (Not True And False) & " " & (True And Not False)
  Out.Line = 1 + 2 & 3 + 4
  Out.Line = (1 & 2 = 12) & " " & (1 < 2 = True) & " " & (2 > 1 > 0)
  Out.Line = (7 Mod 3 * 2) & " " & (7 \ 2 Mod 2) & " " & (8 \ 2 * 2) & " " & (7 Mod 4 \ 2) & " " & (1 + 7 Mod 4)
  Out.Line = -2 ^ 2 & " " & 2 ^ 3 ^ 2 & " " & 10 - 3 - 2 & " " & 2 * 3 + 4 & " " & 2 * -3 & " " & - -3
  Out.Line = 12 / 4 / 3 & " " & 2 + 3 * 4 ^ 2 & " " & -(2 + 3) * 2 & " " & (6 Or 1 And 3)
  Out.Line = (Nothing Is Nothing) & " " & (Out Is Out) & " " & (Out Is BannerForm) & " " & (1 Is 1)
End Sub
