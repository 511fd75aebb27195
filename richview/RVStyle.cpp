/*
 * Keeps the sheet's text styles in a vector whose index is the style number.
 */
#include "RVStyle.h"

TRVStyle::TRVStyle()
{
    // Style 0 exists from the start, until Clear.
    FTextStyles.push_back(TRVTextStyle{});
}

const TRVTextStyle &TRVStyle::TextStyle(int No) const
{
    static const TRVTextStyle Default;
    if (HasStyle(No))
        return FTextStyles[size_t(No)];
    return FTextStyles.empty() ? Default : FTextStyles.front();
}

int TRVStyle::Add(const TRVTextStyle &Style)
{
    FTextStyles.push_back(Style);
    return Count() - 1;
}

void TRVStyle::SetFirstJumpStyle(int No)
{
    // With Count 4 and No 2, styles 0 and 1 stop being jumps while 2 and 3 become jumps; No 0
    // makes every style a jump.
    for (int I = 0; I < Count(); ++I)
        FTextStyles[size_t(I)].Jump = I >= No;
}
