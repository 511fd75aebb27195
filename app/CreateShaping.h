// What Create does beyond writing its document when the user asks for it: a loop count that
// keeps an ad rule set's limits on plays and playing time, and a byte budget. Without a rule
// set and a budget it changes nothing, so Create writes the same bytes as ever.
#pragma once

#include "adcheck/AdPresets.h"
#include "adcheck/ByteBudget.h"

#include <optional>
#include <vector>

class TBannerGenerator;
class TGIFImage;
class TMemoryStream;

class TCreateShaping {
public:
    std::optional<TAdPreset> Preset;
    int64_t MaxBytes = 0; // 0: no budget

    // Keeps each frame's capture while a budget is set (besides the generator's own OnCapture).
    void Attach(TBannerGenerator &Generator);
    // Fits the loop count to the rule set and the bytes to the budget. Answers false when nothing
    // fits the budget; Message() then says why and names the biggest frames.
    bool Shape(TGIFImage &Gif, TMemoryStream &Bytes);
    // What the last Shape changed or why it wrote nothing; empty when it changed nothing.
    const String &Message() const { return FMessage; }

private:
    std::vector<TBudgetFrame> FFrames;
    String FMessage;
};
