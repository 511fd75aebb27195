// The sponsor round trip as a distributor and a user meet it: a copy of qv customised with
// tagsmith's crunch step, run with its temporary directory in a scratch folder, then plakora's
// main window started headless in a fresh working directory.
#include "app/MainForm.h"
#include "app/DesignForm.h"
#include "tagsmith/Crunch.h"

#include "platform/controls/Application.h"
#include "platform/controls/DialogsHandler.h"
#include "richview/RichView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Runs Command through the shell with its standard output captured.
std::string Output(const std::string &Command, int &Status)
{
    std::string Text;
    FILE *P = ::popen(Command.c_str(), "r");
    char Buffer[512];
    while (P && std::fgets(Buffer, sizeof Buffer, P))
        Text += Buffer;
    Status = P ? ::pclose(P) : -1;
    return Text;
}

} // namespace

TEST(RoundTrip, ACustomisedInstallerBringsTheSponsorPage)
{
    const fs::path Scratch = fs::temp_directory_path() / ("roundtrip-" + std::to_string(getpid()));
    fs::remove_all(Scratch);
    fs::create_directories(Scratch / "download");
    fs::create_directories(Scratch / "work");
    const fs::path Tmp = Scratch / "tmp";   // qv makes it

    const fs::path Installer = Scratch / "download" / "qv";
    fs::copy_file(QV_PROGRAM, Installer);
    std::vector<String> Progress;
    ASSERT_EQ(CrunchInstaller(Installer.string(), "https://distributor.example/",
                              "Banners and more\r\nEvery day\r\n", [&](const String &L) { Progress.push_back(L); }),
              TCrunchOutcome::Done);

    int Status = 0;
    const std::string Said = Output("TMPDIR='" + Tmp.string() + "' '" + Installer.string() + "'", Status);
    ASSERT_EQ(Status, 0) << Said;
    EXPECT_NE(Said.find("https://distributor.example/"), std::string::npos) << Said;
    EXPECT_EQ(fs::status(Tmp).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::file_size(Tmp / "sps4454.dt1"), 256u);
    EXPECT_EQ(fs::file_size(Tmp / "sps4454.dt2"), 2048u);

    const fs::path OldDir = fs::current_path();
    fs::current_path(Scratch / "work");
    setenv("TMPDIR", Tmp.c_str(), 1);
    {
        TScriptedDialogHandler Dialogs;
        Application->SetTitle("Plakora");
        Application->CreateForm(MainForm);
        Application->CreateForm(BannerForm);
        EXPECT_EQ(MainForm->PageControl2->ActivePage(), MainForm->SponsorPage);
        const std::vector<String> &Lines = MainForm->RichViewDesign1->Lines();
        EXPECT_EQ(Lines, (std::vector<String>{"$c,001 Plakora was downloaded from:", "$r",
                                              "$c,004 https://distributor.example/", "$r", "$. Banners and more",
                                              "$. Every day"}));
        delete MainForm;
        delete BannerForm;
        BannerForm = nullptr;
    }
    unsetenv("TMPDIR");
    fs::current_path(OldDir);
    EXPECT_TRUE(fs::exists(Scratch / "work" / "sps.dt1"));
    EXPECT_FALSE(fs::exists(Tmp / "sps4454.dt1"));
    fs::remove_all(Scratch);
}

TEST(RoundTrip, OnlyTheInstallerCarriesTheMarker)
{
    // The customizer knows the marker too, but does not take itself for an installer.
    const fs::path Copy = fs::temp_directory_path() / ("tagsmith-copy-" + std::to_string(getpid()));
    fs::copy_file(TAGSMITH_PROGRAM, Copy, fs::copy_options::overwrite_existing);
    EXPECT_EQ(CrunchInstaller(Copy.string(), "http://x.example/", "", [](const String &) {}),
              TCrunchOutcome::NotAnInstaller);
    fs::remove(Copy);
}
