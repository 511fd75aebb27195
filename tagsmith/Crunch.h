// The customizer's one operation: write a URL and a description into the slot record of an
// installer file and replace the file with the changed copy.
#pragma once

#include "platform/core/SysUtils.h"

#include <functional>

enum class TCrunchOutcome {
    OpenFailed,       // no file, or it cannot be read
    NotAnInstaller,   // no installer marker where a record fits
    WriteFailed,      // the changed copy could not be put in place; the file is as it was
    Done,             // the file on disk holds the new record
};

// Each progress line as the operation reaches it: "Opening file.", "Reading file.",
// "Writing file.", then one of "File open failed.", "Not a Plakora install file.",
// "Error writing file." or "All done!".
using TCrunchProgress = std::function<void(const String &Line)>;

// The largest installer read into memory.
constexpr int64_t MaxInstallerSize = 256 * 1024 * 1024;

// Writes Url (first 255 bytes) and Description (first 2047 bytes) into the first slot record of
// the installer at Path. The changed copy is written to a new temporary file beside it, created
// exclusively, and renamed over the installer once complete and checked; the installer keeps its
// permission bits. On any failure the temporary file is removed and the installer is untouched.
TCrunchOutcome CrunchInstaller(const String &Path, const String &Url, const String &Description,
                               const TCrunchProgress &Progress);
