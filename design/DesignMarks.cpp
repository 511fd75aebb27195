#include "DesignMarks.h"

#include "platform/graphics/Canvas.h"
#include "platform/core/Properties.h"

PLAKORA_PUBLISH(TDesignMark, P) {}

TDesignMark::TDesignMark(TComponent *AOwner) : TCustomControl(AOwner)
{
    SetColor(clBlack);
    SetParentColor(false);
}

void TDesignMark::Paint()
{
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
}

PLAKORA_PUBLISH(TComponentMark, P) {}

TComponentMark::TComponentMark(TComponent *AOwner) : TCustomControl(AOwner)
{
    SetColor(clBtnFace);
    SetParentColor(false);
}

void TComponentMark::Paint()
{
    TCanvas &C = *Canvas();
    const TRect Box{0, 0, BoxSize, BoxSize};
    C.Brush()->SetColor(clBtnFace);
    C.FillRect(ClientRect());
    C.Brush()->SetColor(Selected ? clBlack : clGray);
    C.FrameRect(Box);
    if (!Component)
        return;
    // The class name's first letters stand for the component's picture.
    const String Class = Component->ClassName();
    C.Brush()->SetColor(clBtnFace);
    C.TextOut(4, 7, Class.substr(Class.size() > 1 ? 1 : 0, 3));
    if (ShowCaption)
        C.TextOut(0, BoxSize, Component->Name());
}

PLAKORA_PUBLISH(TDesignGrid, P) {}

TDesignGrid::TDesignGrid(TComponent *AOwner) : TGraphicControl(AOwner)
{
    // Disabled, so the mouse over it reaches the form.
    SetEnabled(false);
}

void TDesignGrid::Paint()
{
    // One dot per grid point: a few thousand on a banner.
    TCanvas &C = *Canvas();
    C.Brush()->SetColor(clBlack);
    for (int Y = 0; Y < Height(); Y += StepY)
        for (int X = 0; X < Width(); X += StepX)
            C.FillRect({X, Y, X + 1, Y + 1});
}
