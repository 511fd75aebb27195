/*
 * Routes every message box and every file, font and colour dialog through one replaceable handler.
 * DialogHandler answers the installed handler, or a static Qt-backed one when none is installed.
 * SetDialogHandler swaps handlers and returns the previous one, so scoped installers such as
 * TScriptedDialogHandler can restore it. The Qt handler builds each dialog as a child of the
 * active window and translates the Windows-style flags, filter strings and font fields to Qt's
 * forms and back. A separate static pointer holds the file-dialog preview: TFileDialogPreviewScope
 * sets and restores it, and both handlers read it through ActiveFileDialogPreview when a file
 * dialog is asked for.
 */
#include "DialogsHandler.h"

#include "Controls.h"
#include "DialogsPreview.h"
#include "ControlsQt.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

// Only the type bits count: MB_YESNO | MB_ICONQUESTION masks to MB_YESNO and answers IDNO. MB_OK
// and any unknown type fall to IDOK.
int MessageBoxCancelAnswer(int Flags)
{
    switch (Flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDIGNORE;
    default:
        return IDOK;
    }
}

namespace {

// A button's answer id and its label; '&' marks the mnemonic letter, in Qt's label syntax.
struct TButtonSpec {
    int Id;
    const char *Text;
};

// Gives the buttons in display order for the type bits of Flags. The list is never empty, since
// unknown types get a single OK, and MessageBox makes its first entry the default button.
std::vector<TButtonSpec> BoxButtons(int Flags)
{
    switch (Flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

// Several MB_ICON names share values, so each Qt icon stands for two or three of them. Unknown or
// absent icon bits give no icon.
QMessageBox::Icon BoxIcon(int Flags)
{
    switch (Flags & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// "Text|*.txt;*.text|All|*.*" as Qt writes filters: "Text (*.txt *.text);;All (*.*)".
QString QtFilter(const String &Filter)
{
    // Parts are taken in pairs, description then patterns, and a trailing unpaired part is
    // dropped: "A|*.a|B" yields only "A (*.a)". An empty Filter splits to one empty part and
    // yields an empty string.
    const QStringList Parts = QStr(Filter).split(QLatin1Char('|'));
    QStringList Out;
    for (int I = 0; I + 1 < Parts.size(); I += 2) {
        QString Patterns = Parts[I + 1];
        Patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        Out << Parts[I] + QStringLiteral(" (") + Patterns + QLatin1Char(')');
    }
    return Out.join(QStringLiteral(";;"));
}

// Shows real Qt dialogs, modal to the active window.
TFileDialogPreview *&ActivePreview()
{
    // A function-local static, so the pointer is null on first use whatever the static
    // initialisation order. Callers get a reference to it and can read or replace it.
    static TFileDialogPreview *Preview = nullptr;
    return Preview;
}

// Puts a file dialog's preview panel to the right of its controls while the dialog is open and
// passes the dialog's changes on to it.
class TPreviewPlacement {
public:
    // The panel is added only when the dialog's layout is a grid and the panel already has a
    // handle; it goes in a new last column spanning every existing row. The signal connections use
    // the dialog as their context object, so they end with the dialog.
    TPreviewPlacement(QFileDialog &Dialog, TFileDialogPreview *Preview) : FPreview(Preview)
    {
        TWinControl *Panel = Preview ? Preview->PreviewPanel() : nullptr;
        auto *Grid = qobject_cast<QGridLayout *>(Dialog.layout());
        if (Panel && Grid && Panel->HandleAllocated()) {
            FWidget = Panel->Widget();
            Grid->addWidget(FWidget, 0, Grid->columnCount(), Grid->rowCount(), 1);
            // Keeps the grid from squeezing the panel below the control's own size.
            FWidget->setMinimumSize(Panel->Width(), Panel->Height());
            FWidget->show();
        }
        if (!Preview)
            return;
        QObject::connect(&Dialog, &QFileDialog::currentChanged, &Dialog,
                         [Preview](const QString &Path) { Preview->SelectionChanged(Str(Path)); });
        QObject::connect(&Dialog, &QFileDialog::directoryEntered, &Dialog,
                         [Preview](const QString &Path) { Preview->FolderChanged(Str(Path)); });
        // Called after the panel is placed and the signals connected, before the dialog runs. The
        // matching Closed call comes from the destructor.
        Preview->Shown();
    }
    // Placement is declared after Dialog, so it is destroyed first. Closed therefore follows exec
    // on every return path, and unparenting the widget keeps Qt from deleting it along with the
    // dialog's children.
    ~TPreviewPlacement()
    {
        if (FPreview)
            FPreview->Closed();
        if (FWidget) {
            FWidget->hide();
            FWidget->setParent(nullptr);
        }
    }

private:
    TFileDialogPreview *FPreview;
    // Stays null when the panel was not placed, so the destructor leaves the widget alone.
    QWidget *FWidget = nullptr;
};

class TQtDialogHandler : public TDialogHandler {
public:
    // Each button gets AcceptRole and its id is recorded beside it; after exec, the clicked button
    // is looked up in that list. When no recorded button was clicked, the answer falls back to
    // MessageBoxCancelAnswer.
    int MessageBox(const String &Text, const String &Caption, int Flags) override
    {
        EnsureGuiApplication();
        QMessageBox Box(BoxIcon(Flags), QStr(Caption), QStr(Text), QMessageBox::NoButton,
                        QApplication::activeWindow());
        std::vector<std::pair<QAbstractButton *, int>> Buttons;
        for (const TButtonSpec &B : BoxButtons(Flags)) {
            QPushButton *Button = Box.addButton(QString::fromLatin1(B.Text), QMessageBox::AcceptRole);
            Buttons.emplace_back(Button, B.Id);
        }
        Box.setDefaultButton(static_cast<QPushButton *>(Buttons.front().first));
        Box.exec();
        for (const auto &[Button, Id] : Buttons)
            if (Box.clickedButton() == Button)
                return Id;
        return MessageBoxCancelAnswer(Flags);
    }

    // Qt's own dialog is used instead of the native one so that the preview panel can be put into
    // its grid layout. Overwrite confirmation is off because the caller makes that check, and
    // AnyFile lets even an open dialog accept a name that does not exist.
    std::optional<String> FileName(const TFileDialogRequest &Request, int &FilterIndex) override
    {
        EnsureGuiApplication();
        QFileDialog Dialog(QApplication::activeWindow(), QStr(Request.Title), QStr(Request.InitialDir));
        Dialog.setOption(QFileDialog::DontUseNativeDialog);
        Dialog.setOption(QFileDialog::DontConfirmOverwrite);
        Dialog.setAcceptMode(Request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        Dialog.setFileMode(QFileDialog::AnyFile);
        const QString Filter = QtFilter(Request.Filter);
        // The joined string is split again so that filters can be indexed; SkipEmptyParts turns an
        // empty Filter into no filters.
        const QStringList Filters = Filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
        Dialog.setNameFilters(Filters);
        // FilterIndex is 1-based. Values outside 1..count leave Qt's own default selection.
        if (Request.FilterIndex >= 1 && Request.FilterIndex <= Filters.size())
            Dialog.selectNameFilter(Filters[Request.FilterIndex - 1]);
        if (!Request.FileName.empty())
            Dialog.selectFile(QStr(Request.FileName));
        TPreviewPlacement Placement(Dialog, ActiveFileDialogPreview());
        if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
            return std::nullopt;
        // Converts back to 1-based; a selected filter that is not in the list gives 0.
        FilterIndex = int(Filters.indexOf(Dialog.selectedNameFilter())) + 1;
        return Str(Dialog.selectedFiles().front());
    }

    // Height wins over Size, and its sign is dropped because Qt takes a positive pixel size, so
    // -13 and 13 both become 13 pixels. On return, a pixel-sized font gets a negative Height (13
    // pixels comes back as -13), while a point-sized one gets Height 0 and its Size. Colour is
    // carried over from Initial.
    std::optional<TFontChoice> Font(const TFontChoice &Initial) override
    {
        EnsureGuiApplication();
        QFont F(QStr(Initial.Name));
        if (Initial.Height != 0)
            F.setPixelSize(std::abs(Initial.Height));
        else if (Initial.Size > 0)
            F.setPointSize(Initial.Size);
        F.setBold(Initial.Bold);
        F.setItalic(Initial.Italic);
        F.setUnderline(Initial.Underline);
        F.setStrikeOut(Initial.StrikeOut);
        bool Ok = false;
        const QFont Chosen = QFontDialog::getFont(&Ok, F, QApplication::activeWindow(), QString(),
                                                  QFontDialog::DontUseNativeDialog);
        if (!Ok)
            return std::nullopt;
        TFontChoice R = Initial;
        R.Name = Str(Chosen.family());
        R.Height = Chosen.pixelSize() > 0 ? -Chosen.pixelSize() : 0;
        R.Size = Chosen.pointSize() > 0 ? Chosen.pointSize() : 0;
        R.Bold = Chosen.bold();
        R.Italic = Chosen.italic();
        R.Underline = Chosen.underline();
        R.StrikeOut = Chosen.strikeOut();
        return R;
    }

    // Qt's getColor answers an invalid colour on cancel, which becomes nullopt here; the alpha
    // channel is dropped.
    std::optional<TColor> Color(TColor Initial) override
    {
        EnsureGuiApplication();
        const QColor C = QColorDialog::getColor(ToQColor(Initial), QApplication::activeWindow(), QString(),
                                                QColorDialog::DontUseNativeDialog);
        if (!C.isValid())
            return std::nullopt;
        return RGB(uint8_t(C.red()), uint8_t(C.green()), uint8_t(C.blue()));
    }
};

TQtDialogHandler StandardHandler;
// Null means the standard handler is in use.
TDialogHandler *CurrentHandler = nullptr;

// An empty queue and a queued nullopt both answer nullopt, read as a cancel. Otherwise the front
// entry is removed and returned.
template <class T>
std::optional<T> PopAnswer(std::deque<std::optional<T>> &Queue)
{
    if (Queue.empty())
        return std::nullopt;
    std::optional<T> Answer = Queue.front();
    Queue.pop_front();
    return Answer;
}

} // namespace

TDialogHandler &DialogHandler()
{
    return CurrentHandler ? *CurrentHandler : StandardHandler;
}

// Null restores the standard handler. Nested installers must restore the returned handlers in
// reverse order.
TDialogHandler *SetDialogHandler(TDialogHandler *Handler)
{
    TDialogHandler *Previous = CurrentHandler;
    CurrentHandler = Handler;
    return Previous;
}

// Installing itself initialises FPrevious, so this handler is current for its whole lifetime;
// destruction restores the one before it, which needs scripted handlers to end in reverse order of
// creation.
TScriptedDialogHandler::TScriptedDialogHandler() : FPrevious(SetDialogHandler(this)) {}

TScriptedDialogHandler::~TScriptedDialogHandler()
{
    SetDialogHandler(FPrevious);
}

int TScriptedDialogHandler::MessageBox(const String &Text, const String &Caption, int Flags)
{
    // Recorded before answering, so Boxes also lists the boxes answered by the fallback.
    Boxes.push_back({Text, Caption, Flags});
    if (BoxAnswers.empty())
        return MessageBoxCancelAnswer(Flags);
    const int Answer = BoxAnswers.front();
    BoxAnswers.pop_front();
    return Answer;
}

std::optional<String> TScriptedDialogHandler::FileName(const TFileDialogRequest &Request, int &FilterIndex)
{
    FileRequests.push_back(Request);
    // Echoes the requested index back unchanged, since no dialog chose one.
    FilterIndex = Request.FilterIndex;
    std::optional<String> Answer = PopAnswer(FileAnswers);
    // Plays the preview the event sequence of a real dialog: Shown, then one SelectionChanged when
    // the answer is a non-empty name, then Closed. FolderChanged is never sent.
    if (TFileDialogPreview *Preview = ActiveFileDialogPreview()) {
        Preview->Shown();
        if (Answer && !Answer->empty())
            Preview->SelectionChanged(*Answer);
        Preview->Closed();
    }
    return Answer;
}

std::optional<TFontChoice> TScriptedDialogHandler::Font(const TFontChoice &Initial)
{
    FontRequests.push_back(Initial);
    return PopAnswer(FontAnswers);
}

// Unlike the other dialogs, colour requests are not recorded.
std::optional<TColor> TScriptedDialogHandler::Color(TColor)
{
    return PopAnswer(ColorAnswers);
}

// Saves the current preview before replacing it, so nested scopes restore in reverse order.
TFileDialogPreviewScope::TFileDialogPreviewScope(TFileDialogPreview *Preview) : FPrevious(ActivePreview())
{
    ActivePreview() = Preview;
}

TFileDialogPreviewScope::~TFileDialogPreviewScope()
{
    ActivePreview() = FPrevious;
}

TFileDialogPreview *ActiveFileDialogPreview()
{
    return ActivePreview();
}
