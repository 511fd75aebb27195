// Animated pictures on the banner in Create and playback: every animated GIF on the banner
// form is shown as it stands a given time after the first banner frame, as its own painter
// would show it then, so the same project always gives the same banner.
#pragma once

#include "platform/core/SysUtils.h"

#include <vector>

class TComponent;

// Every animated picture on Banner (and on its components) holds the frame its timing reaches
// Time milliseconds after the first banner frame, until the next call or Release.
void ShowBannerPicturesAt(TComponent &Banner, int Time);
// The pictures play on their own timers again.
void ReleaseBannerPictures(TComponent &Banner);
// After the banner was drawn at Time: the names of the components whose picture would change
// before Time + Period, that is, within a banner frame of Period milliseconds.
std::vector<String> PicturesChangingWithin(TComponent &Banner, int Time, int Period);

// The time at which banner frame Index starts: the sum of the periods of the frames before it
// (a negative period counts as 0).
int BannerFrameStart(const std::vector<int> &Periods, int Index);

// A banner frame (numbered from 0) within which the pictures of these components change.
struct TPictureNote {
    int Frame;
    std::vector<String> Components;
};
// The message that lists the notes, frames numbered from 1; empty when there are none.
String PictureNotesText(const std::vector<TPictureNote> &Notes);
