// The file controls: a drive box listing the mounted file systems, a directory list showing the
// path to the current directory and its sub-directories, and a file list of the files in a
// directory. Chained (DirList, FileList), choosing a drive changes the directory list, and
// choosing a directory changes the file list.
#pragma once

#include "StdCtrls.h"

class TDirectoryListBox;
class TFileListBox;

// The mounted file systems: mount points read from the system's mount table, "/" first.
std::vector<String> MountedFileSystems();

class TDriveComboBox : public TComboBox {
    PLAKORA_CLASS(TDriveComboBox, TComboBox)
public:
    explicit TDriveComboBox(TComponent *AOwner);
    // The mount point chosen.
    String Drive() const;
    void SetDrive(const String &Value);
    TDirectoryListBox *DirList() const { return FDirList; }
    void SetDirList(TDirectoryListBox *Value) { FDirList = Value; }
    // Lists the mounted file systems again.
    void ListDrives();

protected:
    void Click() override;

private:
    TDirectoryListBox *FDirList = nullptr;
};

class TDirectoryListBox : public TListBox {
    PLAKORA_CLASS(TDirectoryListBox, TListBox)
public:
    explicit TDirectoryListBox(TComponent *AOwner);
    // The current directory, an absolute path without a trailing '/' (except "/" itself).
    String Directory() const { return FDirectory; }
    // Changes to Value when it is a directory that can be read; the file list follows.
    void SetDirectory(const String &Value);
    TFileListBox *FileList() const { return FFileList; }
    void SetFileList(TFileListBox *Value);
    // The directory an item stands for.
    String ItemPath(int Index) const;

protected:
    // A double click opens the directory of the item.
    void DblClick() override;

private:
    void Fill();
    String FDirectory = "/";
    std::vector<String> FPaths;   // the directory of each item
    TFileListBox *FFileList = nullptr;
};

class TFileListBox : public TListBox {
    PLAKORA_CLASS(TFileListBox, TListBox)
public:
    explicit TFileListBox(TComponent *AOwner);
    String Directory() const { return FDirectory; }
    void SetDirectory(const String &Value);
    // The selected file's full path: directory, '/', name; empty when no file is selected.
    String FileName() const;
    // Lists the directory's files again.
    void ListFiles();

private:
    String FDirectory;
};
