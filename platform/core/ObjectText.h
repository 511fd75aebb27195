// The text form of component streams and the conversions both ways:
//
//   object Form1: TForm1
//     Caption = 'It''s'#13#10'here'
//     Font.Style = [fsBold]
//     Lines.Strings = (
//       'one')
//     object Label1: TLabel
//       Left = 8
//     end
//   end
//
// Strings are quoted with '' for a quote and #nnn for control and non-ASCII characters; long
// strings are split over lines with +; binary data is hex in { }, sets are [a, b], lists ( ... ),
// collections < item ... end >; floats carry s, c or d for single, currency and date values, a
// currency in its scaled integer form ("123400c" is 12.34). A UTF-8 byte-order mark before the
// text is skipped.
#pragma once

#include "Streams.h"

// Binary (starting with "TPF0" at the stream's position) to text; EReadError on damaged input.
void ObjectBinaryToText(TStream &Input, TStream &Output);
// The same after an optional form-resource header.
void ObjectResourceToText(TStream &Input, TStream &Output);
// Text to binary; EParserError "Line N: ..." on malformed text and on text the binary form cannot
// hold or a component stream is not read back with (a class name of 240 bytes or more without a
// prefix, objects nested more than 100 deep). Nothing is written to Output then.
void ObjectTextToBinary(TStream &Input, TStream &Output);
// The same wrapped in a form resource named ResName.
void ObjectTextToResource(TStream &Input, TStream &Output, const String &ResName);
