/*
 * Gives each test a main window and banner form in a directory of its own under the system
 * temporary path, used as both the working directory and TMPDIR, and restores both afterwards.
 * Restart and Shutdown create and destroy the global MainForm and BannerForm. The other helpers
 * read the frame tree, reach into frame states, put labels on the banner form and collect the
 * message boxes that the scripted dialog handler recorded.
 */
#include "MainWindowFixture.h"

#include "platform/controls/StdCtrls.h"

#include <cstdlib>
#include <unistd.h>

void MainWindow::SetUp()
{
    OldDir = std::filesystem::current_path();
    // The process id and test name keep concurrent test processes, and the tests within one, from
    // sharing a directory.
    Dir = std::filesystem::temp_directory_path() /
          ("plakora-app-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers from an earlier run with the same id and name are removed first.
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    std::filesystem::current_path(Dir);
    // The window takes over sponsor handover files from the temporary directory: a test's own.
    if (const char *Tmp = std::getenv("TMPDIR"))
        OldTmpDir = Tmp;
    // The third argument 1 overwrites any TMPDIR already set.
    setenv("TMPDIR", Dir.c_str(), 1);
    Restart();
}

void MainWindow::TearDown()
{
    // Shutdown writes the options file into the working directory, so it runs before the old
    // directory is restored; the file then goes with Dir.
    Shutdown();
    std::filesystem::current_path(OldDir);
    if (OldTmpDir)
        setenv("TMPDIR", OldTmpDir->c_str(), 1);
    else
        unsetenv("TMPDIR");
    std::filesystem::remove_all(Dir);
}

void MainWindow::Restart()
{
    // Resetting these globals makes the new window read options at its first paint and keeps a
    // tick from being taken as nested.
    OptionsLoaded = false;
    InTick = false;
    Application->SetTitle("Plakora");
    Application->CreateForm(MainForm);
    Application->CreateForm(BannerForm);
}

void MainWindow::Shutdown()
{
    delete MainForm;
    delete BannerForm;
    BannerForm = nullptr;
}

std::vector<String> MainWindow::Names() const
{
    std::vector<String> R;
    // Only top-level nodes are walked, following the first node's siblings.
    for (TTreeNode *N = MainForm->TreeView->Items()->GetFirstNode(); N; N = N->GetNextSibling())
        R.push_back(N->Text());
    return R;
}

int MainWindow::SelectedIndex() const
{
    TTreeNode *S = MainForm->TreeView->Selected();
    // -1 when nothing is selected.
    return S ? S->Index() : -1;
}

void MainWindow::Select(int Index)
{
    MainForm->TreeView->SetSelected(MainForm->FrameNode(Index));
}

TFrame &MainWindow::Frame(int Index) const
{
    return *TMainForm::FrameOf(MainForm->FrameNode(Index));
}

int64_t MainWindow::DamageFrame(int Index) const
{
    // The explicit length of 23 keeps the zero bytes inside the literal as part of the string.
    const std::string Damaged("\xFF\x0A\x00TBANNERFORM\x00garbage", 23);
    TFrame &F = Frame(Index);
    F.Stream->Clear();
    F.Stream->WriteBuffer(Damaged.data(), int64_t(Damaged.size()));
    return F.Stream->Size();
}

void MainWindow::PutLabel(const String &Name, const String &Caption)
{
    auto *L = new TLabel(BannerForm);
    L->SetName(Name);
    L->SetParent(BannerForm);
    L->SetBounds(10, 10, 60, 13);
    L->SetCaption(Caption);
}

String MainWindow::LabelCaption(const String &Name) const
{
    auto *L = dynamic_cast<TLabel *>(BannerForm->FindComponent(Name));
    // The cast also gives "-" when a component of that name is not a label.
    return L ? L->Caption() : "-";
}

std::vector<String> MainWindow::TakeMessages()
{
    std::vector<String> R;
    for (const auto &B : Dialogs.Boxes)
        R.push_back(B.Text);
    // Cleared so each call returns only the messages shown since the last one.
    Dialogs.Boxes.clear();
    return R;
}
