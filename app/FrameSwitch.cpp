/*
 * Moves frame states between the frames' streams and the banner form. Store copies the form into
 * the shown frame, Load clears the form and reads a frame, and ApplyPlace shows the form at Place.
 * FShown stays null while Load runs, so after a failed load no frame is stored over.
 */
#include "FrameSwitch.h"

#include "DesignForm.h"
#include "Frame.h"

void TFrameSwitch::Store()
{
    if (!FShown || !FForm)
        return;
    // Saving into a temporary means a throwing save leaves the frame's stream untouched.
    TMemoryStream State;
    FForm->SaveBannerState(State);
    FShown->Stream->Clear();
    FShown->Stream->CopyFrom(State, 0);
    FShown->Stream->SetPosition(0);
}

void TFrameSwitch::Load(TFrame &Frame)
{
    FShown = nullptr;
    FForm->ClearBanner();
    if (Frame.Stream->Size() > 0) {
        Frame.Stream->SetPosition(0);
        // On failure what was loaded is no frame's state: it must not be stored over any frame.
        FForm->LoadBannerState(*Frame.Stream);
    }
    FShown = &Frame;
}

void TFrameSwitch::ApplyPlace()
{
    FForm->Show();
    // Until Place has a width and a height, the form keeps its own bounds.
    if (!Place.Known())
        return;
    FForm->SetTop(Place.Top);
    FForm->SetLeft(Place.Left);
    FForm->SetHeight(Place.Height);
    FForm->SetWidth(Place.Width);
}

void TFrameSwitch::Show(TFrame &Next)
{
    if (&Next == FShown || !FForm)
        return;
    Store();
    Load(Next);
    ApplyPlace();
}

void TFrameSwitch::Open(TFrame &First)
{
    if (!FForm)
        return;
    FShown = nullptr;
    Load(First);
    // Only a first frame with a state sets Place; an empty one keeps the previous place.
    if (First.Stream->Size() > 0)
        Place = {FForm->Left(), FForm->Top(), FForm->Width(), FForm->Height()};
    ApplyPlace();
}
