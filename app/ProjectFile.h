// The project file (".qvf"): the script and every frame with its name, display time and state.
//
// Layout, all integers 32-bit signed little-endian, strings as a length and that many bytes:
//   magic C9 48 2E 8A | script | frame count N | N x (name | period | state size S | S bytes)
// The script text is the script editor's lines, each followed by CR LF.
#pragma once

#include "Frame.h"

#include <memory>
#include <utility>
#include <vector>

inline constexpr uint32_t ProjectMagic = 0x8A2E48C9;
// A frame name is read into a 512-byte buffer: longer names are a damaged file, and the writer
// refuses them.
inline constexpr int32_t MaxFrameNameLength = 511;

enum class TProjectReadResult { Ok, NotProject, ReadError };

struct TProjectEntry {
    String Name;
    std::unique_ptr<TFrame> Frame;
};

struct TProject {
    String Script;
    std::vector<TProjectEntry> Frames;
};

// The frames to write, in list order: each entry's name and its frame.
using TProjectFrames = std::vector<std::pair<String, const TFrame *>>;

// The frames of a project read from a file, for writing it again.
TProjectFrames ProjectFrames(const TProject &Project);

// A string field: its length as a 32-bit integer, then its bytes.
void WriteStringField(TStream &File, const String &Value);
// Reads a string field whose length must lie in 0..MaxLength and within what remains of File
// (EReadError otherwise, before anything is allocated). The string ends at its first zero byte.
String ReadStringField(TStream &File, int32_t MaxLength = INT32_MAX);

// Raises EWriteError for a frame name longer than MaxFrameNameLength, which no reader could read.
void WriteProject(TStream &File, const String &Script, const TProjectFrames &Frames);

// Reads a project from File's position. On Ok, Out holds the script and every frame. On
// ReadError, Out holds what was read before the failure: the script if it was read, and the
// frames read in full (a frame read in part is dropped). NotProject: the first four bytes are
// not the magic number (a file shorter than four bytes counts as magic 0); Out stays empty.
// Error, when given, receives a one-line description of a read failure.
TProjectReadResult ReadProject(TStream &File, TProject &Out, String *Error = nullptr);

// Writes the project to a new file beside FileName and moves it over FileName only once it is
// complete, so a failed save leaves the old file as it was. Raises EStreamError (EFCreateError
// when the file cannot be made, EWriteError when writing fails) with the reason.
void SaveProjectFile(const String &FileName, const String &Script, const TProjectFrames &Frames);

// Opens FileName and reads it with ReadProject; a file that cannot be opened is ReadError.
TProjectReadResult OpenProjectFile(const String &FileName, TProject &Out, String *Error = nullptr);

// The messages of the file commands, as the main window shows them.
inline constexpr const char *NoFramesToSaveMessage = "No frames, nothing to save.";
inline constexpr const char *WriteErrorMessage = "Error writing to file.";
inline constexpr const char *ReadErrorMessage = "Error reading file.";
inline constexpr const char *NotProjectMessage = "The file you selected is not a Plakora file.";
