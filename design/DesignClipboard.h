// Components on the clipboard: the text form of each copied component (with its children), one
// after the other, as plain text.
#pragma once

#include "platform/core/Classes.h"

#include <vector>

// The largest clipboard text the designer reads.
constexpr size_t MaxComponentText = 16u << 20;

// The text form of List's components as seen from Root (their form), one object after another.
String ComponentsToText(const std::vector<TComponent *> &List, TComponent *Root);

// The binary component stream of each top-level object in Text. EDesignError with the line and
// the problem when Text is not a sequence of objects in the text form.
std::vector<String> TextToComponentStreams(const String &Text);
