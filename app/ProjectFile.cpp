/*
 * Writes and reads the binary project file. WriteProject lays down the magic number, the script as
 * a string field, the frame count and then each frame's name, period and own state. ReadProject
 * reads the same fields back in the same order. It catches stream errors so that Out keeps what
 * was read before a failure, and Where records which field failed. Every string field carries its
 * length first, and the reader checks that length before it allocates anything. OpenProjectFile
 * and SaveProjectFile wrap these steps in a file stream and a memory stream.
 */
#include "ProjectFile.h"

#include <algorithm>
#include <cstring>
#include <string>

// The pairs borrow raw pointers from the project's entries, so the result is valid only while
// Project still owns its frames.
TProjectFrames ProjectFrames(const TProject &Project)
{
    TProjectFrames Frames;
    for (const TProjectEntry &E : Project.Frames)
        Frames.emplace_back(E.Name, E.Frame.get());
    return Frames;
}

void WriteStringField(TStream &File, const String &Value)
{
    // The length goes out as a signed 32-bit integer, so a longer string could not be stored at
    // all.
    if (Value.size() > size_t(INT32_MAX))
        throw EWriteError("String too long for the project file");
    File.WriteInt32(int32_t(Value.size()));
    File.WriteBuffer(Value.data(), int64_t(Value.size()));
}

String ReadStringField(TStream &File, int32_t MaxLength)
{
    const int32_t Length = File.ReadInt32();
    // The check runs before allocation. A damaged length such as 2000000000 in a 100-byte stream
    // raises EReadError and nothing is allocated.
    if (Length < 0 || Length > MaxLength || Length > File.Remaining())
        throw EReadError("String length " + std::to_string(Length) + " outside 0.." +
                         std::to_string(std::min<int64_t>(MaxLength, File.Remaining())));
    String Value(size_t(Length), '\0');
    File.ReadBuffer(Value.data(), Length);
    // All Length bytes have already been consumed, so the stream stays on the next field. A 5-byte
    // field holding "ab", a zero byte and "cd" returns "ab".
    Value.resize(std::strlen(Value.c_str())); // the text ends at its first zero byte
    return Value;
}

void WriteProject(TStream &File, const String &Script, const TProjectFrames &Frames)
{
    if (Frames.size() > size_t(INT32_MAX))
        throw EWriteError("Too many frames");
    File.WriteInt32(int32_t(ProjectMagic));
    WriteStringField(File, Script);
    File.WriteInt32(int32_t(Frames.size()));
    for (const auto &[Name, Frame] : Frames) {
        // A longer name could not be read back, and the frames after it would be lost.
        if (Name.size() > size_t(MaxFrameNameLength))
            throw EWriteError("Frame name of " + std::to_string(Name.size()) + " bytes is longer than " +
                              std::to_string(MaxFrameNameLength));
        WriteStringField(File, Name);
        File.WriteInt32(Frame->Period);
        Frame->Write(File);
    }
}

namespace {

bool ReadMagic(TStream &File)
{
    uint8_t B[4] = {0, 0, 0, 0};
    // A short count means the file is too small to hold a magic number; that gives NotProject
    // rather than ReadError.
    if (File.Read(B, 4) < 4)
        return false; // a short file reads as magic 0
    const uint32_t Magic = uint32_t(B[0]) | uint32_t(B[1]) << 8 | uint32_t(B[2]) << 16 | uint32_t(B[3]) << 24;
    return Magic == ProjectMagic;
}

TProjectEntry ReadFrameRecord(TStream &File)
{
    TProjectEntry Entry;
    // The reader applies the same limit that WriteProject enforces, so a length above 511 marks
    // the record as damaged.
    Entry.Name = ReadStringField(File, MaxFrameNameLength);
    Entry.Frame = std::make_unique<TFrame>();
    // The period comes before the state, in the order WriteProject writes them.
    Entry.Frame->Period = File.ReadInt32();
    Entry.Frame->Read(File);
    return Entry;
}

} // namespace

TProjectReadResult ReadProject(TStream &File, TProject &Out, String *Error)
{
    Out.Script.clear();
    Out.Frames.clear();
    if (!ReadMagic(File))
        return TProjectReadResult::NotProject;
    // Where names the field being read, so a failure in the third frame record reads "frame 3:
    // ...".
    String Where = "script";
    try {
        Out.Script = ReadStringField(File);
        Where = "frame count";
        const int32_t Count = File.ReadInt32();
        // No room is reserved from Count: a damaged count simply runs out of bytes.
        for (int32_t I = 0; I < Count; ++I) {
            Where = "frame " + std::to_string(I + 1);
            // The entry is appended only after ReadFrameRecord returns, so a frame cut short is
            // dropped and the earlier frames stay.
            Out.Frames.push_back(ReadFrameRecord(File));
        }
    } catch (const EStreamError &E) {
        if (Error)
            *Error = Where + ": " + E.what();
        return TProjectReadResult::ReadError;
    }
    return TProjectReadResult::Ok;
}

TProjectReadResult OpenProjectFile(const String &FileName, TProject &Out, String *Error)
{
    Out.Script.clear();
    Out.Frames.clear();
    std::unique_ptr<TFileStream> File;
    try {
        // A file that cannot be opened is reported like a damaged one, with the stream's message
        // in Error.
        File = std::make_unique<TFileStream>(FileName, fmOpenRead);
    } catch (const EStreamError &E) {
        if (Error)
            *Error = E.what();
        return TProjectReadResult::ReadError;
    }
    return ReadProject(*File, Out, Error);
}

void SaveProjectFile(const String &FileName, const String &Script, const TProjectFrames &Frames)
{
    TMemoryStream Bytes;
    // The project is assembled in memory first. An exception from WriteProject, such as one for an
    // over-long frame name, therefore leaves before the file is touched.
    WriteProject(Bytes, Script, Frames);
    Bytes.SaveToFile(FileName);
}
