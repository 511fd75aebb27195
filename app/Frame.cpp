/*
 * Writes and reads a frame's state block as a 32-bit size followed by that many bytes, into and
 * out of the frame's memory stream.
 */
#include "Frame.h"

#include <string>

void TFrame::Write(TStream &File) const
{
    const int64_t Size = Stream->Size();
    // The size field is a signed 32-bit integer.
    if (Size > INT32_MAX)
        throw EWriteError("Frame state too large");
    File.WriteInt32(int32_t(Size));
    File.WriteBuffer(Stream->Memory(), Size);
}

void TFrame::Read(TStream &File)
{
    const int32_t Size = File.ReadInt32();
    if (Size < 0 || Size > File.Remaining())
        throw EReadError("Frame state size " + std::to_string(Size) + " does not fit the " +
                         std::to_string(File.Remaining()) + " bytes left");
    Stream->SetSize(Size);
    Stream->SetPosition(0);
    File.ReadBuffer(Stream->Memory(), Size);
}
