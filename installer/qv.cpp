// qv: the installer's part in the sponsor round trip. The executable carries the slot record (the
// installer marker, the URL slot and the description slot) as one block of its file, which the
// customizer rewrites. When run, qv writes the URL slot byte for byte to "sps4454.dt1" and the
// description slot to "sps4454.dt2" in the user's temporary directory, readable and writable by
// the user only, where plakora takes them over at its next start; then it says what it did.
#include "slot/FileReplace.h"
#include "slot/SlotRecord.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>

// The record as the customizer finds it in this file. Kept even though nothing refers to it by
// name, and read only through a pointer the compiler cannot see through: the bytes that count are
// those in the file on disk, not the ones this source gives.
extern "C" __attribute__((used)) const slot::Record QvSlotRecord = slot::UncustomisedRecord();

namespace {

const char *RecordBytes()
{
    const char *P = QvSlotRecord.data();
    asm volatile("" : "+r"(P));
    return P;
}

// Writes one handover file, readable and writable by the user only, through a fresh temporary file
// renamed over the name, so a file or link that someone else left under that name is never written
// through. Answers an error text or "".
std::string WriteHandover(const std::string &Folder, const char *Name, const char *Data, size_t Size)
{
    const std::string Target = Folder + Name;
    if (!slot::ReplaceFile(Target, std::string(".") + Name, Data, Size, 0600))
        return "cannot write " + Target + ": " + std::strerror(errno);
    return {};
}

} // namespace

int main()
{
    const char *Record = RecordBytes();
    const std::string Folder = slot::HandoverFolder();
    // A temporary directory that does not exist yet is made for the user only.
    if (::mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "qv: cannot create %s: %s\n", Folder.c_str(), std::strerror(errno));
        return 1;
    }
    for (auto [Name, Offset, Size] : {std::tuple{slot::UrlHandoverName, slot::UrlOffset, slot::UrlSize},
                                      std::tuple{slot::DescriptionHandoverName, slot::DescriptionOffset,
                                                 slot::DescriptionSize}}) {
        if (const std::string Error = WriteHandover(Folder, Name, Record + Offset, Size); !Error.empty()) {
            std::fprintf(stderr, "qv: %s\n", Error.c_str());
            return 1;
        }
    }
    std::printf("qv: wrote the sponsor record to %s%s and %s%s.\n", Folder.c_str(), slot::UrlHandoverName,
                Folder.c_str(), slot::DescriptionHandoverName);
    const std::string_view Url = slot::SlotText(Record + slot::UrlOffset, slot::UrlSize);
    if (Url.empty())
        std::printf("qv: this installer carries no sponsor; plakora will show no sponsor page.\n");
    else
        std::printf("qv: plakora will show the sponsor %.*s at its next start.\n", int(Url.size()), Url.data());
    return 0;
}
