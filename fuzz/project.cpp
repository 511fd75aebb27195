// Feeds arbitrary bytes to the project file reader, and as text to the project text reader; what
// either accepts must write back and read again to the same project.
#include "app/ProjectFile.h"
#include "app/ProjectText.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The file's string fields end at their first zero byte when read back.
String UpToZero(const String &S)
{
    return S.substr(0, S.find('\0'));
}

void CheckRoundTrip(const TProject &Project)
{
    TMemoryStream Written;
    try {
        WriteProject(Written, Project.Script, ProjectFrames(Project));
    } catch (const EWriteError &) {
        return; // a name the writer refuses, read from text
    }
    Written.SetPosition(0);
    TProject Again;
    if (ReadProject(Written, Again) != TProjectReadResult::Ok || Again.Script != UpToZero(Project.Script) ||
        Again.Frames.size() != Project.Frames.size())
        std::abort();
    for (size_t I = 0; I < Again.Frames.size(); ++I)
        if (Again.Frames[I].Name != UpToZero(Project.Frames[I].Name) ||
            Again.Frames[I].Frame->Period != Project.Frames[I].Frame->Period ||
            Again.Frames[I].Frame->Stream->Size() != Project.Frames[I].Frame->Stream->Size())
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    {
        TBytesStream In(Data, int64_t(Size));
        TProject Project;
        if (ReadProject(In, Project) == TProjectReadResult::Ok)
            CheckRoundTrip(Project);
    }
    {
        TBytesStream In(Data, int64_t(Size));
        TProject Project;
        try {
            ProjectFromText(In, Project);
        } catch (const EParserError &) {
            return 0;
        }
        CheckRoundTrip(Project);
    }
    return 0;
}
