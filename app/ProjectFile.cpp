#include "ProjectFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

TProjectFrames ProjectFrames(const TProject &Project)
{
    TProjectFrames Frames;
    for (const TProjectEntry &E : Project.Frames)
        Frames.emplace_back(E.Name, E.Frame.get());
    return Frames;
}

void WriteStringField(TStream &File, const String &Value)
{
    if (Value.size() > size_t(INT32_MAX))
        throw EWriteError("String too long for the project file");
    File.WriteInt32(int32_t(Value.size()));
    File.WriteBuffer(Value.data(), int64_t(Value.size()));
}

String ReadStringField(TStream &File, int32_t MaxLength)
{
    const int32_t Length = File.ReadInt32();
    if (Length < 0 || Length > MaxLength || Length > File.Remaining())
        throw EReadError("String length " + std::to_string(Length) + " outside 0.." +
                         std::to_string(std::min<int64_t>(MaxLength, File.Remaining())));
    String Value(size_t(Length), '\0');
    File.ReadBuffer(Value.data(), Length);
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
    if (File.Read(B, 4) < 4)
        return false; // a short file reads as magic 0
    const uint32_t Magic = uint32_t(B[0]) | uint32_t(B[1]) << 8 | uint32_t(B[2]) << 16 | uint32_t(B[3]) << 24;
    return Magic == ProjectMagic;
}

TProjectEntry ReadFrameRecord(TStream &File)
{
    TProjectEntry Entry;
    Entry.Name = ReadStringField(File, MaxFrameNameLength);
    Entry.Frame = std::make_unique<TFrame>();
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
    String Where = "script";
    try {
        Out.Script = ReadStringField(File);
        Where = "frame count";
        const int32_t Count = File.ReadInt32();
        // No room is reserved from Count: a damaged count simply runs out of bytes.
        for (int32_t I = 0; I < Count; ++I) {
            Where = "frame " + std::to_string(I + 1);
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
        File = std::make_unique<TFileStream>(FileName, fmOpenRead);
    } catch (const EStreamError &E) {
        if (Error)
            *Error = E.what();
        return TProjectReadResult::ReadError;
    }
    return ReadProject(*File, Out, Error);
}

// ---- Saving through a temporary file ------------------------------------------------------------

namespace {

String SystemError(const String &What, const String &FileName)
{
    return What + " \"" + FileName + "\": " + std::strerror(errno);
}

// The file a save replaces: a symbolic link is followed, so the link stays a link.
std::filesystem::path SaveTarget(const String &FileName)
{
    std::error_code Ec;
    const std::filesystem::path Path(FileName);
    if (std::filesystem::is_symlink(Path, Ec)) {
        const auto Real = std::filesystem::weakly_canonical(Path, Ec);
        if (!Ec)
            return Real;
    }
    return Path;
}

// The permissions of the file being replaced, or those of a new file.
mode_t SaveMode(const std::filesystem::path &Target)
{
    struct stat St;
    if (::stat(Target.c_str(), &St) == 0)
        return St.st_mode & 07777;
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    return 0666 & ~Mask;
}

void WriteAll(int Fd, const uint8_t *Data, size_t Size, const String &FileName)
{
    while (Size > 0) {
        const ssize_t N = ::write(Fd, Data, Size);
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            throw EWriteError(SystemError("Cannot write file", FileName));
        Data += N;
        Size -= size_t(N);
    }
}

} // namespace

void SaveFileReplacing(const String &FileName, const std::vector<uint8_t> &Data)
{
    const std::filesystem::path Target = SaveTarget(FileName);
    const std::filesystem::path Folder = Target.has_parent_path() ? Target.parent_path() : ".";
    std::string Temp = (Folder / ("." + Target.filename().string() + ".XXXXXX")).string();
    const int Fd = ::mkstemp(Temp.data());
    if (Fd < 0)
        throw EFCreateError(SystemError("Cannot create file", FileName));
    bool Open = true;
    try {
        WriteAll(Fd, Data.data(), Data.size(), FileName);
        if (::fchmod(Fd, SaveMode(Target)) != 0 || ::fsync(Fd) != 0)
            throw EWriteError(SystemError("Cannot write file", FileName));
        Open = false;
        if (::close(Fd) != 0)
            throw EWriteError(SystemError("Cannot write file", FileName));
        if (::rename(Temp.c_str(), Target.c_str()) != 0)
            throw EWriteError(SystemError("Cannot replace file", FileName));
    } catch (...) {
        if (Open)
            ::close(Fd);
        ::unlink(Temp.c_str());
        throw;
    }
}

void SaveProjectFile(const String &FileName, const String &Script, const TProjectFrames &Frames)
{
    TMemoryStream Bytes;
    WriteProject(Bytes, Script, Frames);
    SaveFileReplacing(FileName, Bytes.Bytes());
}
