// What the designer draws on the designed form while it is active and nothing else: the grid
// dots under the user's controls, the grab handles around the selection and the rubber band.
// None of them belongs to the form (no owner), so none is streamed, selected or copied; they
// are destroyed when the designer is switched off, so a capture of the form never shows them.
#pragma once

#include "platform/controls/Controls.h"

class TDreamDesigner;

// A small square window on top of the form's controls.
class TDesignMark : public TCustomControl {
    PLAKORA_CLASS(TDesignMark, TCustomControl)
public:
    explicit TDesignMark(TComponent *AOwner);
    // Which edge a grab handle sizes: 0 top-left, then clockwise to 7 left; -1 none.
    int Edge = -1;
    // The control the handle belongs to.
    TControl *Target = nullptr;

protected:
    void Paint() override;
};

// A component without a place of its own on the form (an image list...): a small box the user
// clicks to select it, with the component's name under it when ShowCaptions.
class TComponentMark : public TCustomControl {
    PLAKORA_CLASS(TComponentMark, TCustomControl)
public:
    explicit TComponentMark(TComponent *AOwner);
    TComponent *Component = nullptr;
    bool Selected = false;
    bool ShowCaption = false;
    static constexpr int BoxSize = 28;
    static constexpr int CaptionHeight = 14;

protected:
    void Paint() override;
};

// The grid dots, painted at the back of the form, under every control.
class TDesignGrid : public TGraphicControl {
    PLAKORA_CLASS(TDesignGrid, TGraphicControl)
public:
    explicit TDesignGrid(TComponent *AOwner);
    int StepX = 8;
    int StepY = 8;

protected:
    void Paint() override;
};
