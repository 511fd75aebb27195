// The sponsor record and the sponsor page of the main window.
#include "Sponsor.h"

#include "MainForm.h"
#include "platform/core/SafeFile.h"

#include "platform/controls/Shell.h"
#include "richview/RichView.h"
#include "slot/FileReplace.h"
#include "slot/SlotRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The handover file's bytes when it may be taken: a regular file of the user, not a link,
// writable by no one else, of exactly Size bytes.
bool ReadHandover(const String &Path, std::vector<uint8_t> &Bytes, size_t Size)
{
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0)
        return false;
    struct stat St;
    bool Ok = ::fstat(Fd, &St) == 0 && S_ISREG(St.st_mode) && St.st_uid == ::geteuid() &&
              (St.st_mode & (S_IWGRP | S_IWOTH)) == 0 && St.st_size == off_t(Size);
    if (Ok) {
        Bytes.resize(Size);
        Ok = slot::ReadAll(Fd, Bytes.data(), Size);
    }
    ::close(Fd);
    return Ok;
}

// Appends "$. " lines for the description: a run of line breaks ends a line, the last line
// counts only when it is not empty.
void AppendDescriptionLines(const String &Description, std::vector<String> &Lines)
{
    const std::string_view Text = std::string_view(Description).substr(0, slot::DescriptionSize - 1);
    size_t Start = 0, I = 0;
    while (I < Text.size()) {
        if (Text[I] != '\r' && Text[I] != '\n') {
            ++I;
            continue;
        }
        Lines.push_back("$. " + String(Text.substr(Start, I - Start)));
        while (I < Text.size() && (Text[I] == '\r' || Text[I] == '\n'))
            ++I;
        Start = I;
    }
    if (Start < Text.size())
        Lines.push_back("$. " + String(Text.substr(Start)));
}

} // namespace

void TakeHandoverFile(const String &HandoverPath, const String &SponsorPath, size_t Size)
{
    std::vector<uint8_t> Bytes;
    if (!ReadHandover(HandoverPath, Bytes, Size))
        return;
    try {
        SafeReplaceFile(SponsorPath, Bytes.data(), Bytes.size());
    } catch (const std::exception &) {
        // The record is lost; the program runs on without a sponsor page.
    }
    ::unlink(HandoverPath.c_str());
}

String ReadSponsorFile(const String &Path, size_t Size)
{
    std::vector<char> Buffer(Size, '\0');
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        return {};
    // A short file leaves the rest of the record zero, as an empty field.
    slot::ReadAll(Fd, Buffer.data(), Size);
    ::close(Fd);
    return String(slot::SlotText(Buffer.data(), Size));
}

std::vector<String> SponsorPageLines(const String &Url, const String &Description)
{
    std::vector<String> Lines{"$c,001 Plakora was downloaded from:", "$r", "$c,004 " + Url, "$r"};
    AppendDescriptionLines(Description, Lines);
    return Lines;
}

bool IsWebAddress(const String &Url)
{
    const String Lower = LowerCase(Url.substr(0, 8));
    return (Lower.starts_with("http://") || Lower.starts_with("https://")) && IsOpenableURL(Url);
}

// ---- the main window's sponsor page ------------------------------------------------------------------

void TMainForm::CreateSponsorPage()
{
    RichViewDesign1 = new TRichViewDesign(this);
    RichViewDesign1->SetName("RichViewDesign1");
    RichViewDesign1->SetParent(SponsorPage);
    RichViewDesign1->SetBounds(0, 0, 377, 177);
    RichViewDesign1->SetStyle(&RVStyle1);
    RichViewDesign1->FirstJumpNo = 0;
    RichViewDesign1->OnJump = TJumpEvent(this, &TMainForm::RichViewDesign1Jump);
    SponsorOkButton = new TButton(this);
    SponsorOkButton->SetName("SponsorOkButton");
    SponsorOkButton->SetParent(SponsorPage);
    SponsorOkButton->SetBounds(144, 180, 75, 25);
    SponsorOkButton->SetCaption("Ok");
    SponsorOkButton->OnClick = TNotifyEvent(this, &TMainForm::SponsorOkButtonClick);
}

void TMainForm::LoadSponsorFiles()
{
    const String Temp = slot::HandoverFolder();
    const String Url = WorkingDirectory + "/sps.dt1", Text = WorkingDirectory + "/sps.dt2";
    TakeHandoverFile(Temp + slot::UrlHandoverName, Url, slot::UrlSize);
    TakeHandoverFile(Temp + slot::DescriptionHandoverName, Text, slot::DescriptionSize);
    SponsorUrl = ReadSponsorFile(Url, slot::UrlSize);
    SponsorText = ReadSponsorFile(Text, slot::DescriptionSize);
}

void TMainForm::BuildSponsorPage()
{
    if (SponsorUrl.empty() || SponsorText.empty())
        return;
    PageControl2->SetActivePage(SponsorPage);
    RichViewDesign1->SetLines(SponsorPageLines(SponsorUrl, SponsorText));
    RichViewDesign1->Format();
}

void TMainForm::SponsorOkButtonClick(TObject *)
{
    PageControl2->SetActivePage(HowToPage);
}

void TMainForm::RichViewDesign1Jump(TObject *, int)
{
    // The address comes from outside: only web addresses are opened; anything else stays text.
    if (IsWebAddress(SponsorUrl))
        OpenURL(SponsorUrl);
}
