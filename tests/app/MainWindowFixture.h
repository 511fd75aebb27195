// A main window with its banner form, created as the program creates them, in a fresh working
// directory (also the temporary directory), with message boxes and file dialogs answered by the test.
#pragma once

#include "app/DesignForm.h"
#include "app/Frame.h"
#include "app/MainForm.h"

#include "platform/controls/Application.h"
#include "platform/controls/DialogsHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Destroys the windows as the program ends (options written); a later Restart makes new ones.
    void Shutdown();
    void Restart();

    TMainForm &M() { return *MainForm; }
    // The entries' names in list order.
    std::vector<String> Names() const;
    int SelectedIndex() const;
    void Select(int Index);
    TFrame &Frame(int Index) const;
    // Replaces the state of frame Index by bytes no banner form can load; answers their count.
    int64_t DamageFrame(int Index) const;
    // Places a label named Name with Caption on the banner form, as the designer would.
    void PutLabel(const String &Name, const String &Caption);
    // The caption of the banner form's label Name, or "-" when there is none.
    String LabelCaption(const String &Name) const;
    // The messages shown so far, and forgets them.
    std::vector<String> TakeMessages();
    String File(const String &Name) const { return (Dir / Name).string(); }

    TScriptedDialogHandler Dialogs;
    std::filesystem::path Dir;
    std::filesystem::path OldDir;
    std::optional<std::string> OldTmpDir;
};
