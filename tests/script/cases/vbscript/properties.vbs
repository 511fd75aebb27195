Sub Main
  Dim F, C, Names
  Out.Line = BannerForm.Width & "x" & BannerForm.Height & " tag " & BannerForm.Tag
  BannerForm.Tag = 7
  BannerForm.Label1.Left = BannerForm.Label1.Left + BannerForm.Tag * 10
  BannerForm.Label1.Caption = "Frame " & BannerForm.Tag
  Set F = BannerForm.Label1.Font
  F.Color = vbRed
  F.Size = F.Size + 4
  BannerForm.Shape1.Brush.Color = RGB(0, 255, 0)
  BannerForm.Label1.Visible = False
  BannerForm.Label1.Alignment = "taCenter"
  BannerForm.Color = clYellow
  Out.Line = BannerForm.Label1.Caption & " at " & BannerForm.Label1.Left
  Out.Line = BannerForm.Label1.Font.Color & " " & BannerForm.Label1.Font.Size & " " & Hex(BannerForm.Shape1.Brush.Color)
  Out.Line = BannerForm.Label1.Visible & " " & BannerForm.Label1.Alignment & " " & BannerForm.Color
  For Each C In BannerForm
    Names = Names & C.Name & " "
  Next
  Out.Line = Names
  Out.Line = (F Is BannerForm.Label1.Font) & " " & (F Is BannerForm.Shape1.Brush)
  BannerForm.Label1.Font = 5
End Sub
