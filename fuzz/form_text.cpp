// Feeds arbitrary text to the text form parser, and what it accepts back through the converter.
#include "platform/core/ObjectText.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    TBytesStream In(Data, int64_t(Size));
    TMemoryStream Binary;
    try {
        ObjectTextToBinary(In, Binary);
    } catch (const EParserError &) {
        return 0;
    }
    // Whatever the parser accepts must convert back to text without error.
    Binary.SetPosition(0);
    TMemoryStream Text;
    ObjectBinaryToText(Binary, Text);
    return 0;
}
