// Rendering headless into a bitmap, and the URL opener's refusal of unsafe addresses.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/controls/Shell.h"
#include "richview/RVHelpTexts.h"
#include "richview/RVPaint.h"

#include <gtest/gtest.h>

namespace {

// Pixels of Colour inside R.
int CountColour(const TBitmap &B, const TRect &R, TColor Colour)
{
    // Clips R to the bitmap on each side, so a rect that hangs off an edge counts only pixels that
    // exist, and an empty or inverted rect gives 0.
    int N = 0;
    for (int Y = std::max(R.Top, 0); Y < std::min(R.Bottom, B.Height()); ++Y)
        for (int X = std::max(R.Left, 0); X < std::min(R.Right, B.Width()); ++X)
            N += B.PixelColor(X, Y) == Colour;
    return N;
}

// Formats the how-to text at the bitmap's full width, paints it once, then samples pixels inside
// the layout's rect for the hjTutorial link.
TEST(RVPaint, HowToPageRendersLinksInTheirColour)
{
    TRVStyle Style;
    SetHelpStyles(Style);
    TRVDocument Doc = ParseMarkup(HowToLines(), Style);
    TBitmap Bitmap(377, 260);
    TRVCanvasMetrics Metrics(*Bitmap.Canvas());
    TRVLayout Layout;
    TRVLayoutOptions Options;
    Options.Width = 377;
    Layout.Format(Doc, Style, Metrics, nullptr, Options);
    // The whole text must fit in the 260-pixel bitmap, so every rect checked below lies inside the
    // painted area.
    ASSERT_LE(Layout.Height(), 260);
    PaintLayout(*Bitmap.Canvas(), {0, 0, 377, 260}, Layout, Style, nullptr, Doc, 0);

    std::vector<TRect> Tutorial = Layout.JumpRects(hjTutorial);
    ASSERT_EQ(Tutorial.size(), 1u);
    // The link must show green and none of the plain text colour; clWindowText goes through
    // ColorToRGB before the compare, as clWindow does at the corner, while clGreen is compared as
    // is.
    EXPECT_GT(CountColour(Bitmap, Tutorial[0], clGreen), 10);
    EXPECT_EQ(CountColour(Bitmap, Tutorial[0], ColorToRGB(clWindowText)), 0);
    // The title is blue; the background is the window colour.
    EXPECT_GT(CountColour(Bitmap, {0, 0, 377, 40}, clBlue), 10);
    EXPECT_EQ(Bitmap.PixelColor(376, 259), ColorToRGB(clWindow));
}

// Swaps in a recording opener so nothing is launched; each accepted address must return true, each
// refused one false, and only the three accepted ones may reach the opener.
TEST(Shell, OnlyWebAndMailAddressesAreOpened)
{
    std::vector<String> Opened;
    TURLOpener Previous = SetURLOpener([&](const String &Url) { Opened.push_back(Url); return true; });
    // HTTPS in capitals is accepted, so the scheme test ignores case.
    const char *Accepted[] = {"http://example.com/", "HTTPS://example.com/tips.htm", "mailto:info@example.com"};
    // Refused inputs cover an empty string, a bare host, schemes other than http, https and
    // mailto, a scheme with no host, a host with a space, quoted text with shell words after it,
    // and a mailto with no address.
    const char *Refused[] = {"", "example.com", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com",
                             "http://", "http://exa mple.com", "\"http://x\"; rm -rf ~", "mailto:"};
    for (const char *Url : Accepted)
        EXPECT_TRUE(OpenURL(Url)) << Url;
    for (const char *Url : Refused)
        EXPECT_FALSE(OpenURL(Url)) << Url;
    EXPECT_EQ(Opened.size(), 3u);
    // Puts back whatever opener was set before, so later tests see it unchanged; no ASSERT comes
    // earlier, so this line is always reached.
    SetURLOpener(Previous);
}

} // namespace
