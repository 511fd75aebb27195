/*
 * Drives the animation clocks of the animated GIFs shown by TImage components owned, at any depth,
 * by a banner. One recursive walk serves setting every picture to a banner time, releasing them,
 * and listing those that change within a frame period. BannerFrameStart turns frame periods into a
 * start time, and PictureNotesText words the per-frame notes.
 */
#include "BannerPictures.h"

#include "gif/GIFImage.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/graphics/Picture.h"

#include <algorithm>
#include <climits>
#include <functional>

namespace {

// Calls Action for each animated GIF shown by an image among the components Owner owns, at
// any depth, with the image's name.
void ForEachAnimatedPicture(TComponent &Owner, const std::function<void(TGIFImage &, const String &)> &Action)
{
    // Recurses into every component, not only images, so images owned by nested components are
    // found too; a GIF counts as animated only with more than one image.
    for (int I = 0; I < Owner.ComponentCount(); ++I) {
        TComponent *C = Owner.Components(I);
        if (auto *Image = dynamic_cast<TImage *>(C))
            if (auto *Gif = dynamic_cast<TGIFImage *>(Image->Picture()->Graphic()); Gif && Gif->Images().Count() > 1)
                Action(*Gif, Image->Name());
        ForEachAnimatedPicture(*C, Action);
    }
}

} // namespace

void ShowBannerPicturesAt(TComponent &Banner, int Time)
{
    // Negative times are clamped to 0, so -1 stays reserved for ReleaseBannerPictures.
    ForEachAnimatedPicture(Banner, [Time](TGIFImage &Gif, const String &) { Gif.SetAnimationTime(std::max(Time, 0)); });
}

void ReleaseBannerPictures(TComponent &Banner)
{
    ForEachAnimatedPicture(Banner, [](TGIFImage &Gif, const String &) { Gif.SetAnimationTime(-1); });
}

std::vector<String> PicturesChangingWithin(TComponent &Banner, int Time, int Period)
{
    std::vector<String> Names;
    // 64-bit so Time plus Period cannot overflow: Time 1000, Period 100 gives End 1100, so a next
    // change at 1099 is listed and one at 1100 is not.
    const int64_t End = int64_t(Time) + std::max(Period, 0);
    ForEachAnimatedPicture(Banner, [&](TGIFImage &Gif, const String &Name) {
        const int Next = Gif.AnimationNextChange();
        // Only a picture set to exactly Time and having a next change (not negative) is listed.
        if (Gif.AnimationTime() == Time && Next >= 0 && Next < End)
            Names.push_back(Name);
    });
    return Names;
}

int BannerFrameStart(const std::vector<int> &Periods, int Index)
{
    int64_t Start = 0;
    // Indexes past the last period stop the sum, giving the total; periods {100, -5, 200} with
    // Index 3 give 300, and the sum is capped at INT_MAX.
    for (int I = 0; I < Index && I < int(Periods.size()); ++I)
        Start += std::max(Periods[size_t(I)], 0);
    return int(std::min<int64_t>(Start, INT_MAX));
}

String PictureNotesText(const std::vector<TPictureNote> &Notes)
{
    if (Notes.empty())
        return String();
    String Text = "Some animated pictures change faster than the banner's frames; each frame shows them as "
                  "they stand when it begins:";
    for (const TPictureNote &Note : Notes) {
        Text += "\nframe " + std::to_string(Note.Frame + 1) + ":";
        for (size_t I = 0; I < Note.Components.size(); ++I)
            Text += (I ? ", " : " ") + Note.Components[I];
    }
    return Text;
}
