/*
 * Appends indented entry and exit lines of nested scopes to one file; one mutex guards the file
 * name and the depth, which all threads share. A TMiniTrace writes "Name >>" and then raises the
 * depth; its destructor lowers it first and then writes "Name <<", so each pair lines up. Each
 * line opens, appends to and closes the file, and any failure drops the line.
 */
#include "KvTrace.h"

#include "platform/core/UserFolders.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex &TraceLock()
{
    static std::mutex M;
    return M;
}

String &FileNameSlot()
{
    static String Name = DefaultTraceFileName();
    return Name;
}

int &Depth()
{
    static int D = 0;
    return D;
}

// Makes the missing folders of Path's folder, each for the user only.
void MakeFolders(const String &Path)
{
    // For "/a/b/trace.txt" this makes "/a" then "/a/b", skipping the leading slash and never the
    // file name, and stops at any error but an existing folder.
    for (size_t Slash = Path.find('/', 1); Slash != String::npos; Slash = Path.find('/', Slash + 1))
        if (::mkdir(Path.substr(0, Slash).c_str(), 0700) != 0 && errno != EEXIST)
            return;
}

void WriteLine(const String &FileName, const String &Text)
{
    if (FileName.empty())
        return;
    const auto Open = [&] { return ::open(FileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600); };
    int Fd = Open();
    // Folders are made only when the path is missing, followed by one retry.
    if (Fd < 0 && errno == ENOENT) {
        // The first line of a fresh state folder.
        MakeFolders(FileName);
        Fd = Open();
    }
    if (Fd < 0)
        return;
    const String Line = Text + "\n";
    [[maybe_unused]] const ssize_t Written = ::write(Fd, Line.data(), Line.size());
    ::close(Fd);
}

} // namespace

String DefaultTraceFileName()
{
    const String Folder = UserStateFolder();
    return Folder.empty() ? String() : Folder + "/trace.txt";
}

String TraceFileName()
{
    std::lock_guard<std::mutex> L(TraceLock());
    return FileNameSlot();
}

void SetTraceFileName(const String &FileName)
{
    std::lock_guard<std::mutex> L(TraceLock());
    FileNameSlot() = FileName;
}

TMiniTrace::TMiniTrace(const String &Name) : FName(Name)
{
    std::lock_guard<std::mutex> L(TraceLock());
    WriteLine(FileNameSlot(), String(size_t(Depth()), ' ') + FName + " >>");
    ++Depth();
}

TMiniTrace::~TMiniTrace()
{
    std::lock_guard<std::mutex> L(TraceLock());
    if (Depth() > 0)
        --Depth();
    WriteLine(FileNameSlot(), String(size_t(Depth()), ' ') + FName + " <<");
}
