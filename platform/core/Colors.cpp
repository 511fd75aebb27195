#include "Colors.h"

#include "TypInfo.h"

#include <cstdio>

namespace {

struct TColorName {
    TColor Color;
    const char *Name;
};

// Order matters for ColorToIdent: the first name of a value wins.
const TColorName ColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clLtGray, "clLtGray"},
    {clDkGray, "clDkGray"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};

} // namespace

bool ColorToIdent(TColor Color, String &Ident)
{
    for (const TColorName &N : ColorNames)
        if (N.Color == Color) {
            Ident = N.Name;
            return true;
        }
    return false;
}

bool IdentToColor(std::string_view Ident, TColor &Color)
{
    for (const TColorName &N : ColorNames)
        if (SameText(Ident, N.Name)) {
            Color = N.Color;
            return true;
        }
    return false;
}

String ColorToString(TColor Color)
{
    String Ident;
    if (ColorToIdent(Color, Ident))
        return Ident;
    char Buffer[16];
    std::snprintf(Buffer, sizeof Buffer, "$%.8X", unsigned(uint32_t(Color)));
    return Buffer;
}

TColor StringToColor(std::string_view Text)
{
    TColor Color;
    if (IdentToColor(Text, Color))
        return Color;
    const int64_t Value = StrToInt64(Text);
    if (Value < INT32_MIN || Value > int64_t(UINT32_MAX))
        throw EConvertError("'" + String(Text) + "' is not a valid colour");
    return TColor(uint32_t(Value));
}

void GetColorValues(const std::function<void(const String &Name)> &Proc)
{
    for (const TColorName &N : ColorNames)
        Proc(N.Name);
}
