/*
 * Reads mount points from the kernel's mount table and fills three linked controls from the file
 * system. The drive combo box lists mount points. Clicking it, or calling SetDrive, passes the
 * chosen point to the linked directory list. The directory list resolves the path, rebuilds its
 * items together with FPaths (one path per item), and passes its directory on to the linked file
 * list. The file list then lists that directory's regular files. The links are plain pointers set
 * through SetDirList and SetFileList.
 */
#include "FileCtrl.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// File systems of the kernel's own (processes, devices, control groups...) hold no user files.
bool IsPseudoFileSystem(const std::string &Type)
{
    // A type is matched by exact name; any type not in this list, including unknown ones, is kept.
    static const char *const Pseudo[] = {"proc", "sysfs", "devpts", "cgroup", "cgroup2", "securityfs", "pstore",
                                         "debugfs", "tracefs", "configfs", "fusectl", "mqueue", "hugetlbfs",
                                         "bpf", "autofs", "binfmt_misc", "efivarfs", "devtmpfs", "nsfs", "rpc_pipefs"};
    return std::find(std::begin(Pseudo), std::end(Pseudo), Type) != std::end(Pseudo);
}

// Mount-table paths escape blanks and backslashes as octal.
String UnescapeMountPath(const std::string &Path)
{
    String Out;
    for (size_t I = 0; I < Path.size(); ++I) {
        const auto Octal = [&](size_t At) { return Path[At] >= '0' && Path[At] <= '7'; };
        // Only a backslash followed by three octal digits is decoded. For example, "\040" gives
        // 0*64 + 4*8 + 0 = 32, a blank. Anything else is copied unchanged.
        if (Path[I] == '\\' && I + 3 < Path.size() && Octal(I + 1) && Octal(I + 2) && Octal(I + 3)) {
            Out += char((Path[I + 1] - '0') * 64 + (Path[I + 2] - '0') * 8 + (Path[I + 3] - '0'));
            I += 3;
        } else {
            Out += Path[I];
        }
    }
    return Out;
}

std::vector<String> SortedEntries(const String &Directory, bool Directories)
{
    std::vector<String> Names;
    std::error_code Ec;
    // An error opening or advancing the iterator ends the loop quietly, so an unreadable directory
    // yields whatever was collected, possibly nothing.
    for (fs::directory_iterator It(Directory, fs::directory_options::skip_permission_denied, Ec), End;
         !Ec && It != End; It.increment(Ec)) {
        std::error_code TypeEc;
        const bool IsDir = It->is_directory(TypeEc);
        // When Directories is true, only directories are kept; when false, only regular files are
        // kept. An entry whose type cannot be read counts as neither.
        if (IsDir == Directories && (Directories || It->is_regular_file(TypeEc)))
            Names.push_back(It->path().filename().string());
    }
    std::sort(Names.begin(), Names.end());
    return Names;
}

} // namespace

std::vector<String> MountedFileSystems()
{
    // "/" is seeded first and stays first, because sorting starts at the second element. A "/"
    // line in the table is then skipped as a duplicate.
    std::vector<String> Points{"/"};
    std::ifstream Table("/proc/self/mounts");
    std::string Line;
    // At most 4096 lines are read. A table that cannot be opened yields just "/".
    for (int N = 0; N < 4096 && std::getline(Table, Line); ++N) {
        std::istringstream Fields(Line);
        std::string Device, Point, Type;
        // Lines with fewer than three fields are skipped.
        if (!(Fields >> Device >> Point >> Type) || IsPseudoFileSystem(Type))
            continue;
        const String Path = UnescapeMountPath(Point);
        if (std::find(Points.begin(), Points.end(), Path) == Points.end())
            Points.push_back(Path);
    }
    std::sort(Points.begin() + 1, Points.end());
    return Points;
}

// ---- TDriveComboBox --------------------------------------------------------------------------------

PLAKORA_PUBLISH(TDriveComboBox, P) {}

TDriveComboBox::TDriveComboBox(TComponent *AOwner) : TComboBox(AOwner)
{
    SetStyle(csDropDownList);
    ListDrives();
}

void TDriveComboBox::ListDrives()
{
    Items()->Clear();
    for (const String &Point : MountedFileSystems())
        Items()->Add(Point);
    // This selects "/", which is always at index 0.
    SetItemIndex(0);
}

String TDriveComboBox::Drive() const
{
    const int I = ItemIndex();
    return I >= 0 ? Items()->Strings(I) : String();
}

void TDriveComboBox::SetDrive(const String &Value)
{
    const int I = Items()->IndexOf(Value);
    // A value that is not in the list is ignored. Setting the index here does not go through
    // Click, so the directory list is updated directly.
    if (I < 0)
        return;
    SetItemIndex(I);
    if (FDirList)
        FDirList->SetDirectory(Value);
}

void TDriveComboBox::Click()
{
    // With no selection, Drive is empty and the directory list is left alone.
    if (FDirList && !Drive().empty())
        FDirList->SetDirectory(Drive());
    inherited::Click();
}

// ---- TDirectoryListBox ------------------------------------------------------------------------------

PLAKORA_PUBLISH(TDirectoryListBox, P) {}

TDirectoryListBox::TDirectoryListBox(TComponent *AOwner) : TListBox(AOwner)
{
    std::error_code Ec;
    const fs::path Current = fs::current_path(Ec);
    // If the working directory cannot be read, FDirectory keeps "/".
    if (!Ec)
        FDirectory = Current.string();
    Fill();
}

void TDirectoryListBox::SetDirectory(const String &Value)
{
    std::error_code Ec;
    // A relative Value is resolved against the working directory, and "." and ".." parts are
    // removed. A path that does not exist or is not a directory leaves everything unchanged.
    const fs::path Path = fs::weakly_canonical(fs::absolute(fs::path(Value), Ec), Ec);
    if (Ec || !fs::is_directory(Path, Ec))
        return;
    String Dir = Path.string();
    // The trailing '/' is stripped, except for the root itself.
    if (Dir.size() > 1 && Dir.back() == '/')
        Dir.pop_back();
    FDirectory = Dir;
    Fill();
}

void TDirectoryListBox::SetFileList(TFileListBox *Value)
{
    FFileList = Value;
    if (FFileList)
        FFileList->SetDirectory(FDirectory);
}

String TDirectoryListBox::ItemPath(int Index) const
{
    return Index >= 0 && size_t(Index) < FPaths.size() ? FPaths[size_t(Index)] : String();
}

void TDirectoryListBox::Fill()
{
    // The path from the root down to the current directory, each level indented one step more,
    // then the current directory's sub-directories one step further in.
    FPaths.clear();
    Items()->Clear();
    int Depth = 0;
    String Path;
    for (const fs::path &Part : fs::path(FDirectory)) {
        const String Name = Part.string();
        if (Name.empty())
            continue;
        // For example, "/usr/lib" yields the parts "/", "usr" and "lib". These become the paths
        // "/", "/usr" and "/usr/lib", with the items "/", "  usr" and "    lib".
        Path = Path.empty() ? Name : Path == "/" ? "/" + Name : Path + "/" + Name;
        Items()->Add(String(size_t(2 * Depth++), ' ') + Name);
        FPaths.push_back(Path);
    }
    // Current is the index of the current directory's own item, the last of its ancestors. It is
    // -1 when FDirectory has no parts.
    const int Current = int(FPaths.size()) - 1;
    for (const String &Name : SortedEntries(FDirectory, true)) {
        Items()->Add(String(size_t(2 * Depth), ' ') + Name);
        FPaths.push_back(FDirectory == "/" ? "/" + Name : FDirectory + "/" + Name);
    }
    SetItemIndex(Current);
    if (FFileList)
        FFileList->SetDirectory(FDirectory);
}

void TDirectoryListBox::DblClick()
{
    // The path is read before the inherited handler runs, so the directory opened is the one that
    // was double-clicked.
    const String Path = ItemPath(ItemIndex());
    inherited::DblClick();
    if (!Path.empty())
        SetDirectory(Path);
}

// ---- TFileListBox -----------------------------------------------------------------------------------

PLAKORA_PUBLISH(TFileListBox, P) {}

TFileListBox::TFileListBox(TComponent *AOwner) : TListBox(AOwner) {}

void TFileListBox::SetDirectory(const String &Value)
{
    // Value is not checked; a missing directory simply lists no files.
    FDirectory = Value;
    ListFiles();
}

void TFileListBox::ListFiles()
{
    Items()->Clear();
    for (const String &Name : SortedEntries(FDirectory, false))
        Items()->Add(Name);
}

String TFileListBox::FileName() const
{
    const int I = ItemIndex();
    if (I < 0 || FDirectory.empty())
        return {};
    const String Name = Items()->Strings(I);
    // A directory ending in '/' (such as "/") gets no second slash.
    return FDirectory.back() == '/' ? FDirectory + Name : FDirectory + "/" + Name;
}
