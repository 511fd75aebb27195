// Fixed metrics and pictures for layout tests: every character 6 pixels wide, lines Size + 6 high.
#pragma once

#include "platform/graphics/Bitmap.h"
#include "richview/RVLayout.h"

#include <map>
#include <memory>

struct TFixedMetrics : TRVMetrics {
    static constexpr int CharWidth = 6;
    int TextWidth(const TRVTextStyle &, const String &Text) override { return int(Text.size()) * CharWidth; }
    int TextHeight(const TRVTextStyle &Style) override { return Style.Size + 6; }
};

// Pictures by list name and index.
struct TTestPictures : TRVPictureSource {
    std::map<std::pair<String, int>, std::unique_ptr<TBitmap>> Items;
    void Add(const String &List, int Index, int W, int H)
    {
        Items[{List, Index}] = std::make_unique<TBitmap>(W, H);
    }
    TGraphic *Picture(const String &List, int Index) const override
    {
        auto It = Items.find({List, Index});
        return It == Items.end() ? nullptr : It->second.get();
    }
};
