// The options file: the texts of the Options page's seven editors, each as a string field (a
// 32-bit little-endian length, then that many bytes), nothing else.
#pragma once

#include "platform/core/Streams.h"

#include <vector>

constexpr int OptionEditorCount = 7;

// The string fields read in full from Stream's position, at most MaxCount, in order. Reading
// stops quietly at the first field that is cut short or whose length is negative or runs past
// the end of the stream. A field's text ends at its first zero byte, if any.
std::vector<String> ReadOptionTexts(TStream &Stream, int MaxCount = OptionEditorCount);
void WriteOptionTexts(TStream &Stream, const std::vector<String> &Texts);
