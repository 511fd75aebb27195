// plakora-cli encode --max-bytes: the file fitted to a byte budget (ByteBudget.h).
#pragma once

#include "adcheck/ByteBudget.h"

#include <string>

// Made holds the file as encode makes it from Frames with Base. Writes the first result that fits
// MaxBytes to Output and says on stderr what changed; when none fits, says so, names the biggest
// frames and writes nothing (answers 1).
int WriteWithinBudget(const std::vector<TBudgetFrame> &Frames, const TGifSettings &Base, int64_t MaxBytes,
                      TMemoryStream &Made, const std::string &Output);
