/*
 * Fits the encoded file to a byte budget, reports on stderr what changed or why nothing fits, and
 * saves the file only when it fits.
 */
#include "EncodeBudget.h"

#include "platform/core/Streams.h"

#include <iostream>

int WriteWithinBudget(const std::vector<TBudgetFrame> &Frames, const TGifSettings &Base, int64_t MaxBytes,
                      TMemoryStream &Made, const std::string &Output)
{
    const TBudgetOutcome Outcome = FitToBudget(Frames, Base, MaxBytes, Made);
    // Printed even when the file fits, to say what changed.
    if (const String Message = BudgetMessage(Outcome, MaxBytes); !Message.empty())
        std::cerr << "plakora-cli encode: " << Message << '\n';
    if (!Outcome.Fits)
        return 1;
    Made.SaveToFile(Output);
    return 0;
}
