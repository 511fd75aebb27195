// The editor's find window (Ctrl+F): a small window beside the editor that searches with
// FindText and says when the text is not there. It stays open while the user edits.
#include "DCMemo.h"

#include "DCMemoQt.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A modeless window made once per editor as a direct child named "FindWindow", which
// ShowFindWindow looks up and reuses.
class TFindWindow : public QDialog {
public:
    TFindWindow(TDCMemo &Memo, QWidget *Parent) : QDialog(Parent), FMemo(Memo)
    {
        setObjectName(QStringLiteral("FindWindow"));
        setWindowTitle(QStringLiteral("Find Text"));
        // Modeless, so the user can keep editing while it is open.
        setModal(false);
        auto *Row = new QHBoxLayout;
        auto *Label = new QLabel(QStringLiteral("&Text to find:"), this);
        FText = new QLineEdit(this);
        Label->setBuddy(FText);
        Row->addWidget(Label);
        Row->addWidget(FText);
        auto *Layout = new QVBoxLayout(this);
        Layout->addLayout(Row);
        FMatchCase = AddCheck(Layout, "&Case sensitive");
        FWholeWord = AddCheck(Layout, "&Whole words only");
        FBackward = AddCheck(Layout, "Search &backward");
        FWrap = AddCheck(Layout, "Wrap &around");
        FWrap->setChecked(true);
        FStatus = new QLabel(this);
        Layout->addWidget(FStatus);
        auto *Buttons = new QDialogButtonBox(this);
        QPushButton *Find = Buttons->addButton(QStringLiteral("&Find Next"), QDialogButtonBox::AcceptRole);
        Find->setObjectName(QStringLiteral("FindNext"));
        Find->setDefault(true);
        Buttons->addButton(QDialogButtonBox::Close);
        Layout->addWidget(Buttons);
        // Only clicked is connected, so finding leaves the window open.
        QObject::connect(Find, &QPushButton::clicked, this, [this] { FindNext(); });
        // Close hides the window, keeping its text and check boxes for the next Open.
        QObject::connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    }

    void Open(const String &Text)
    {
        FText->setText(QStr(Text));
        // The text is fully selected so that typing replaces it.
        FText->selectAll();
        FStatus->clear();
        show();
        raise();
        FText->setFocus();
    }

private:
    QCheckBox *AddCheck(QVBoxLayout *Layout, const char *Caption)
    {
        auto *Box = new QCheckBox(QString::fromLatin1(Caption), this);
        Layout->addWidget(Box);
        return Box;
    }

    // Options are read afresh on each click. FindText selects each match, so repeated clicks step
    // through them.
    void FindNext()
    {
        TMemoFindOptions Options;
        if (FMatchCase->isChecked())
            Options += mfMatchCase;
        if (FWholeWord->isChecked())
            Options += mfWholeWord;
        if (FBackward->isChecked())
            Options += mfBackward;
        if (FWrap->isChecked())
            Options += mfWrapAround;
        const bool Found = FMemo.FindText(Str(FText->text()), Options);
        // The status is empty on success and names the text otherwise.
        FStatus->setText(Found ? QString() : QStringLiteral("Search string '%1' not found.").arg(FText->text()));
    }

    TDCMemo &FMemo;
    QLineEdit *FText;
    QCheckBox *FMatchCase, *FWholeWord, *FBackward, *FWrap;
    QLabel *FStatus;
};

} // namespace

void TDCMemo::ShowFindWindow()
{
    // Reuses an existing window rather than opening a second one.
    auto *Window = Editor()->findChild<TFindWindow *>(QStringLiteral("FindWindow"), Qt::FindDirectChildrenOnly);
    if (!Window)
        Window = new TFindWindow(*this, Editor());
    // A single-line selection is preferred, then the word at the caret when soFindTextAtCursor is
    // set, then the last search text.
    String Start = FLastFind;
    const String Selected = SelText();
    if (!Selected.empty() && Selected.find('\n') == String::npos)
        Start = Selected;
    else if (FStringsOptions.Contains(soFindTextAtCursor) && !WordAtCursor().empty())
        Start = WordAtCursor();
    Window->Open(Start);
}
