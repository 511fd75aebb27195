// The bar chart under the frame list: one bar per frame of the last GIF Create wrote, its height
// the frame's bytes, the biggest frame's bar marked, so the user sees which frame makes the file
// big. Drawn on the control's canvas.
#pragma once

#include "adcheck/FrameCost.h"

#include "platform/controls/Controls.h"

#include <vector>

class TFrameCostChart : public TCustomControl {
public:
    explicit TFrameCostChart(TComponent *AOwner);

    void SetCosts(std::vector<TFrameCost> Costs, int64_t FileBytes);
    const std::vector<TFrameCost> &Costs() const { return FCosts; }

protected:
    void Paint() override;

private:
    void PaintBars(const TRect &Area);

    std::vector<TFrameCost> FCosts;
    int64_t FFileBytes = 0;
};
