// Feeds arbitrary bytes to the form-stream reader: as text conversion, and read into a root of
// test classes. Any exception other than the reader's own errors, and any crash, is a finding.
#include "platform/core/Filer.h"
#include "platform/core/ObjectText.h"
#include "tests/platform/Fixtures.h"

#include <cstdint>

static void ToText(const uint8_t *Data, size_t Size)
{
    TBytesStream In(Data, int64_t(Size));
    TMemoryStream Out;
    try {
        ObjectResourceToText(In, Out);
    } catch (const EReadError &) {
    }
}

static void IntoRoot(const uint8_t *Data, size_t Size, bool Continue)
{
    TBytesStream In(Data, int64_t(Size));
    TFxForm Root(nullptr);
    try {
        ReadComponentFromStream(In, &Root, [Continue](TReader &, const String &) { return Continue; });
    } catch (const EReadError &) {
    } catch (const EClassNotFound &) {
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    ToText(Data, Size);
    IntoRoot(Data, Size, false);
    IntoRoot(Data, Size, true);
    return 0;
}
