#include "Colors.h"

#include "TypInfo.h"

#include <array>
#include <cstdio>

namespace {

// The classic Windows Standard scheme, indexed by system colour number.
constexpr std::array<TColor, 31> ClassicSystemColors = {
    RGB(192, 192, 192), // 0 scroll bar
    RGB(0, 128, 128),   // 1 desktop background
    RGB(0, 0, 128),     // 2 active caption
    RGB(128, 128, 128), // 3 inactive caption
    RGB(192, 192, 192), // 4 menu
    RGB(255, 255, 255), // 5 window
    RGB(0, 0, 0),       // 6 window frame
    RGB(0, 0, 0),       // 7 menu text
    RGB(0, 0, 0),       // 8 window text
    RGB(255, 255, 255), // 9 caption text
    RGB(192, 192, 192), // 10 active border
    RGB(192, 192, 192), // 11 inactive border
    RGB(128, 128, 128), // 12 application workspace
    RGB(0, 0, 128),     // 13 highlight
    RGB(255, 255, 255), // 14 highlight text
    RGB(192, 192, 192), // 15 button face
    RGB(128, 128, 128), // 16 button shadow
    RGB(128, 128, 128), // 17 gray text
    RGB(0, 0, 0),       // 18 button text
    RGB(192, 192, 192), // 19 inactive caption text
    RGB(255, 255, 255), // 20 button highlight
    RGB(0, 0, 0),       // 21 3D dark shadow
    RGB(192, 192, 192), // 22 3D light
    RGB(0, 0, 0),       // 23 info text
    RGB(255, 255, 225), // 24 info background
    RGB(180, 180, 180), // 25 (unused slot)
    RGB(0, 0, 128),     // 26 hot light
    RGB(16, 132, 208),  // 27 gradient active caption
    RGB(181, 181, 181), // 28 gradient inactive caption
    RGB(0, 0, 128),     // 29 menu highlight
    RGB(192, 192, 192), // 30 menu bar
};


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

TColor ColorToRGB(TColor Color)
{
    if (Color >= 0)
        return Color;
    const unsigned Index = unsigned(Color) & 0xFF;
    return Index < ClassicSystemColors.size() ? ClassicSystemColors[Index] : clBlack;
}
