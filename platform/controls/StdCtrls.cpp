// Labels, edits, memos, buttons, check and radio buttons, group boxes and static text.
#include "StdCtrls.h"

#include "platform/graphics/CanvasQt.h"
#include "ControlsHost.h"
#include "ControlsPaint.h"
#include "Forms.h"
#include "PlainTextLines.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHash>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>


TPoint ControlTextExtent(const TControl *Control, const String &Text, bool WordWrap, int MaxWidth)
{
    const QFont Font = FontOf(Control);
    // Empty text is measured as a single space so that its height is still one line's; the width
    // returned for empty text is then forced to 0.
    const QString S = QStr(Text).isEmpty() ? QStringLiteral(" ") : QStr(Text);
    int Flags = Qt::TextShowMnemonic;
    // The box is far larger than any caption, so unwrapped text is never clipped by it; only its
    // width is narrowed, and only when wrapping is on.
    QRect Box(0, 0, 0x7FFF, 0x7FFF);
    // A MaxWidth of zero or less turns wrapping off even when WordWrap is asked for, so a
    // zero-width auto-sized control still measures its text on one line.
    if (WordWrap && MaxWidth > 0) {
        Flags |= Qt::TextWordWrap;
        Box.setWidth(MaxWidth);
    }
    // Laying the text out is the costly part, and labels are sized again and again with the same
    // captions (every frame of a banner reads its labels afresh): a plain line's layout is kept,
    // for its drawing too; other answers are kept by font, flags, width and text, a bounded
    // number of them.
    if (!(Flags & Qt::TextWordWrap))
        if (const std::optional<QRect> Plain = PlainLineExtent(Font, S))
            return {Text.empty() ? 0 : Plain->width(), Plain->height()};
    // Shared by every control for the life of the program, whatever control or caption is being
    // measured.
    static QHash<QString, QRect> Known;
    // The QChar(1) separators keep the fields apart: without them, width 12 with text "3a" and
    // width 123 with text "a" would give the same key.
    const QString Key = Font.key() + QChar(1) + QString::number(Flags) + QChar(1) + QString::number(Box.width()) +
                        QChar(1) + S;
    auto Found = Known.constFind(Key);
    if (Found == Known.cend()) {
        // At 4096 entries the whole cache is dropped rather than evicting one entry, so memory
        // stays bounded and the next lookups refill it.
        if (Known.size() >= 4096)
            Known.clear();
        Found = Known.insert(Key, QFontMetrics(Font).boundingRect(Box, Flags, S));
    }
    const QRect R = *Found;
    return {Text.empty() ? 0 : R.width(), R.height()};
}

// ---- what labels and static text share ----------------------------------------------------------------

namespace {

// Links Slot to the control an accelerator gives the focus to, with its removal notification.
void LinkFocusControl(TComponent *Self, TWinControl *&Slot, TWinControl *Value)
{
    // The old target stops notifying this component, so its later removal does not clear a slot
    // that now points elsewhere.
    if (Slot)
        Slot->RemoveFreeNotification(Self);
    Slot = Value;
    // A null Value just clears the link; the owner's Notification resets the slot to null when the
    // linked control is removed.
    if (Value)
        Value->FreeNotification(Self);
}

// The bounds of an auto-sized caption: its text plus Border, keeping the right edge when
// right-aligned; a word-wrapped caption keeps its width and takes the height it needs.
TRect AutoSizedBounds(const TControl *C, TAlignment Alignment, bool WordWrap, int Border)
{
    // Only a wrapped caption is limited in width, to the control's width less the border; an
    // unwrapped one is measured at its full length.
    const TPoint E = ControlTextExtent(C, C->Caption(), WordWrap, C->Width() - Border);
    const int Width = WordWrap ? C->Width() : E.X + Border;
    // Example: a right-justified label at Left 100, Width 65, whose text is 40 wide, gets Width 40
    // and Left 100 + 65 - 40 = 125, so its right edge stays at 165.
    const int Left = Alignment == taRightJustify && !WordWrap ? C->Left() + C->Width() - Width : C->Left();
    // Border is added once to each dimension, so a text of 40 by 13 with Border 2 gives bounds 42
    // by 15.
    return Bounds(Left, C->Top(), Width, E.Y + Border);
}

// The caption in R in the control's font and colour, placed vertically by Layout.
void PaintCaption(QPainter &Painter, const TControl *C, const TRect &R, TAlignment Alignment, TTextLayout Layout,
                  bool WordWrap, bool ShowAccelChar)
{
    Painter.setFont(FontOf(C));
    Painter.setPen(ToQColor(C->Font()->Color()));
    TRect T = R;
    // tlTop draws from the top of R. The other layouts measure the text at R's width, so a wrapped
    // caption is placed by its wrapped height.
    if (Layout != tlTop) {
        const int TextHeight = ControlTextExtent(C, C->Caption(), WordWrap, R.Width()).Y;
        // Example: for R from 0 to 17 and text 13 high, tlCenter starts at 0 + (17 - 13) / 2 = 2
        // and tlBottom at 17 - 13 = 4.
        T.Top = Layout == tlCenter ? R.Top + (R.Height() - TextHeight) / 2 : R.Bottom - TextHeight;
    }
    DrawControlText(Painter, T, C->Caption(), Alignment, false, WordWrap, C->Enabled(), !ShowAccelChar);
}

} // namespace

// ---- TLabel ------------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TLabel, P)
{
    // Each entry below names a streamed property with its getter, its setter and its default; the
    // defaults match the field initialisers in the header.
    PublishControlProps(P, ppAlign | ppAnchors | ppCaption | ppColor | ppDrag | ppEnabled | ppFont | ppParentColor |
                               ppParentFont | ppHints | ppPopupMenu | ppVisible | ppClick | ppDblClick | ppMouse |
                               ppMouseHover,
                        {clBtnFace});
    P.Enum("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, taLeftJustify);
    P.Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true);
    P.Component("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
    P.Enum("Layout", &TLabel::Layout, &TLabel::SetLayout, tlTop);
    P.Boolean("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar, true);
    P.Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false);
    P.Boolean("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false);
}

TLabel::TLabel(TComponent *AOwner) : TGraphicControl(AOwner)
{
    // The flag is added to the inherited style, not substituted for it.
    FControlStyle += csReplicatable;
    SetBounds(0, 0, 65, 17);
}

void TLabel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Invalidate();
}

void TLabel::SetAutoSize(bool Value)
{
    // Turning AutoSize off leaves the current size as it is; turning it on resizes to the caption
    // at once.
    FAutoSize = Value;
    AdjustBounds();
}

void TLabel::SetLayout(TTextLayout Value)
{
    FLayout = Value;
    Invalidate();
}

void TLabel::SetShowAccelChar(bool Value)
{
    FShowAccelChar = Value;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetTransparent(bool Value)
{
    FTransparent = Value;
    Invalidate();
}

void TLabel::SetWordWrap(bool Value)
{
    FWordWrap = Value;
    // Wrapping changes the measured height, so the bounds are recomputed before the repaint.
    AdjustBounds();
    Invalidate();
}

void TLabel::SetFocusControl(TWinControl *Value)
{
    // Links the label to the control that its accelerator gives the focus to.
    LinkFocusControl(this, FFocusControl, Value);
}

void TLabel::Notification(TComponent *AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    // Without this reset the label would keep a pointer to a freed control.
    if (Operation == opRemove && AComponent == FFocusControl)
        FFocusControl = nullptr;
}

void TLabel::Loaded()
{
    inherited::Loaded();
    // Resizing is skipped while streaming, so it is done once here, after all properties are in,
    // whatever order they were read in.
    AdjustBounds();
}

void TLabel::TextChanged(const String &Value)
{
    inherited::TextChanged(Value);
    // A new caption resizes an auto-sized label.
    AdjustBounds();
}

// An auto-sized label takes the size of its text, keeping its right edge when right-aligned.
void TLabel::AdjustBounds()
{
    // While csLoading is set, nothing is done; Loaded makes up for it.
    if (FAutoSize && !ComponentState().Contains(csLoading))
        SetBoundsRect(AutoSizedBounds(this, FAlignment, FWordWrap, 0));
}

void TLabel::PaintQt(QPainter &Painter)
{
    const TRect R = ClientRect();
    // A transparent label paints only its text, leaving whatever lies under it visible.
    if (!FTransparent)
        FillRect(Painter, R, Color());
    PaintCaption(Painter, this, R, FAlignment, FLayout, FWordWrap, FShowAccelChar);
}

// ---- TEdit -----------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TEdit, P)
{
    PublishControlProps(P, ppAnchors | ppColor | ppDrag | ppEnabled | ppFont | ppParentColor | ppParentFont | ppHints |
                               ppPopupMenu | ppTab | ppVisible | ppClick | ppDblClick | ppFocus | ppKeys | ppMouse,
                        {clWindow, false, true});
    P.Boolean("AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect, true);
    P.Boolean("AutoSize", &TEdit::AutoSize, &TEdit::SetAutoSize, true);
    P.Enum("BorderStyle", &TEdit::BorderStyle, &TEdit::SetBorderStyle, ebsSingle);
    P.Integer("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength, 0);
    P.Integer("PasswordChar", &TEdit::PasswordChar, &TEdit::SetPasswordChar, 0);
    P.Boolean("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly, false);
    P.String("Text", &TEdit::Text, &TEdit::SetText);
    P.Event("OnChange", &TEdit::OnChange, &TEdit::OnChange);
}

TEdit::TEdit(TComponent *AOwner) : TWinControl(AOwner)
{
    auto *W = new THost<QLineEdit>(this);
    SetWidget(W, W);
    // The style is replaced, not added to; csFixedHeight is among the flags.
    FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 21);
    // QLineEdit emits textChanged both for typing and for setText, so every change of text goes
    // through Change.
    QObject::connect(W, &QLineEdit::textChanged, [this] { Change(); });
}

String TEdit::GetText() const
{
    return Str(static_cast<QLineEdit *>(Widget())->text(), inherited::GetText());
}

void TEdit::TextChanged(const String &Value)
{
    inherited::TextChanged(Value);
    // When the text differs, setText emits textChanged, so setting Text in code also reaches
    // Change and OnChange.
    static_cast<QLineEdit *>(Widget())->setText(QStr(Value));
}

void TEdit::Change()
{
    // CM_TEXTCHANGED is performed before OnChange runs.
    Perform(CM_TEXTCHANGED);
    OnChange(this);
}

void TEdit::SetMaxLength(int Value)
{
    // Negative values are clamped to 0, and 0 means no limit; the widget is then given 32767, the
    // largest length it is handed here.
    FMaxLength = std::max(Value, 0);
    static_cast<QLineEdit *>(Widget())->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
}

void TEdit::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    static_cast<QLineEdit *>(Widget())->setReadOnly(Value);
}

void TEdit::SetPasswordChar(char Value)
{
    FPasswordChar = Value;
    // Any nonzero character selects password echo, and zero shows the text as typed.
    static_cast<QLineEdit *>(Widget())->setEchoMode(Value ? QLineEdit::Password : QLineEdit::Normal);
}

void TEdit::SetBorderStyle(TEditBorderStyle Value)
{
    FBorderStyle = Value;
    // ebsNone removes the widget's frame; ebsSingle keeps it.
    static_cast<QLineEdit *>(Widget())->setFrame(Value == ebsSingle);
}

void TEdit::SelectAll()
{
    static_cast<QLineEdit *>(Widget())->selectAll();
}

// ---- TMemo -------------------------------------------------------------------------------------------

// The memo's lines, read from and written to its editor. Each line keeps the bytes it was given
// while the editor shows it unchanged at the same place.
class TMemo::TMemoStrings : public TStrings {
public:
    // The editor is not owned here; it is the memo's widget and lives as long as the memo.
    explicit TMemoStrings(QPlainTextEdit *Edit) : FEdit(Edit) {}
    // Each call splits the editor's whole text again; nothing is counted in advance.
    int Count() const override { return int(Lines().size()); }
    String Get(int Index) const override
    {
        const QStringList L = Lines();
        CheckIndex(Index, int(L.size()));
        return LineAt(L, Index);
    }
    void Put(int Index, const String &S) override
    {
        // Put, Insert and Delete read every line, change the list, then rewrite the whole editor
        // through SetLines, so FKept always matches the new list; a final line break the editor
        // had is not kept.
        std::vector<String> L = AllLines();
        CheckIndex(Index, int(L.size()));
        L[size_t(Index)] = S;
        SetLines(L);
    }
    void Insert(int Index, const String &S) override
    {
        std::vector<String> L = AllLines();
        // Index may equal the count here, which appends a line after the last one.
        CheckIndex(Index, int(L.size()) + 1);
        L.insert(L.begin() + Index, S);
        SetLines(L);
    }
    void Delete(int Index) override
    {
        std::vector<String> L = AllLines();
        CheckIndex(Index, int(L.size()));
        L.erase(L.begin() + Index);
        SetLines(L);
    }
    void Clear() override
    {
        // The kept bytes are dropped with the text, so stale ones cannot attach to new lines at
        // the same places.
        FKept.clear();
        FEdit->clear();
    }

    // The memo's text, lines ending in CR LF as the classic memo gives it.
    String Text() const
    {
        String Result;
        const QStringList L = Lines();
        // Example: an editor holding "a\nb\n" gives lines a and b, joined as "a\r\nb", and the
        // check below adds a final "\r\n".
        for (int I = 0; I < L.size(); ++I)
            Result += (I > 0 ? "\r\n" : "") + LineAt(L, I);
        if (FEdit->toPlainText().endsWith(QLatin1Char('\n')))
            Result += "\r\n";
        return Result;
    }
    // Shows the text, its lines broken at CR LF, CR or LF.
    void SetText(const String &Value)
    {
        std::vector<String> L;
        size_t Start = 0;
        // CR LF counts as one break, a lone CR or LF as one each: "a\r\nb\rc\n" gives a, b and c,
        // and Start ends equal to the size.
        for (size_t I = 0; I < Value.size(); ++I)
            if (Value[I] == '\r' || Value[I] == '\n') {
                L.push_back(Value.substr(Start, I - Start));
                if (Value[I] == '\r' && I + 1 < Value.size() && Value[I + 1] == '\n')
                    ++I;
                Start = I + 1;
            }
        // Text that does not end in a break keeps its last piece as a line.
        if (Start < Value.size())
            L.push_back(Value.substr(Start));
        // A value ending in a break keeps that break in the editor; an empty value gives no lines,
        // no break and an empty editor.
        SetLines(L, Start == Value.size() && !Value.empty());
    }

private:
    // An empty memo has no lines; a final line break does not start one.
    QStringList Lines() const
    {
        // Examples: "a\nb" gives two lines, "a\n" gives one, and "\n" gives one empty line, since
        // the split yields two empty pieces and the last is dropped.
        const QString T = FEdit->toPlainText();
        if (T.isEmpty())
            return {};
        QStringList L = T.split(QLatin1Char('\n'));
        if (T.endsWith(QLatin1Char('\n')))
            L.removeLast();
        return L;
    }
    String LineAt(const QStringList &L, int Index) const
    {
        // The bytes kept for the same index are handed to Str with the shown text; past the end of
        // FKept an empty String goes instead.
        return Str(L[Index], size_t(Index) < FKept.size() ? FKept[size_t(Index)] : String());
    }
    std::vector<String> AllLines() const
    {
        const QStringList L = Lines();
        std::vector<String> Result;
        for (int I = 0; I < L.size(); ++I)
            Result.push_back(LineAt(L, I));
        return Result;
    }
    // Each line shows by its own bytes.
    void SetLines(const std::vector<String> &L, bool FinalBreak = false)
    {
        QStringList Shown;
        for (const String &S : L)
            Shown << QStr(S);
        FKept = L;
        // Lines are joined with LF only, the editor's own line break; CR LF appears only in what
        // Text returns.
        FEdit->setPlainText(Shown.join(QLatin1Char('\n')) + (FinalBreak ? QStringLiteral("\n") : QString()));
    }
    QPlainTextEdit *FEdit;
    std::vector<String> FKept;
};

PLAKORA_PUBLISH(TMemo, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppColor | ppDrag | ppEnabled | ppFont | ppParentColor | ppParentFont |
                               ppHints | ppPopupMenu | ppTab | ppVisible | ppClick | ppDblClick | ppFocus | ppKeys |
                               ppMouse,
                        {clWindow, false, true});
    P.Enum("Alignment", &TMemo::Alignment, &TMemo::SetAlignment, taLeftJustify);
    P.Object("Lines", &TMemo::Lines, &TMemo::SetLines);
    P.Integer("MaxLength", &TMemo::MaxLength, &TMemo::SetMaxLength, 0);
    P.Boolean("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly, false);
    P.Enum("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars, ssNone);
    P.Boolean("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns, true);
    P.Boolean("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs, false);
    P.Boolean("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap, true);
    P.Event("OnChange", &TMemo::OnChange, &TMemo::OnChange);
}

TMemo::TMemo(TComponent *AOwner) : TWinControl(AOwner)
{
    auto *W = new THost<QPlainTextEdit>(this);
    SetWidget(W, W);
    // The strings object is made after the widget because it holds a pointer to the editor.
    FLines = std::make_unique<TMemoStrings>(W);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    SetBounds(0, 0, 185, 89);
    // The setters are called to push the field defaults into the widget; neither checks for an
    // unchanged value, so each one takes effect.
    SetScrollBars(ssNone);
    SetWordWrap(true);
    // Tab moves the focus, which matches the WantTabs default of false.
    W->setTabChangesFocus(true);
    // setPlainText also emits textChanged, so every change made through Lines runs OnChange too,
    // as typing does.
    QObject::connect(W, &QPlainTextEdit::textChanged, [this] {
        Perform(CM_TEXTCHANGED);
        OnChange(this);
    });
}

// Defined here, where TMemoStrings is complete, because the unique_ptr needs the full type to
// destroy it.
TMemo::~TMemo() = default;

TStrings *TMemo::Lines() const
{
    return FLines.get();
}

void TMemo::SetLines(TStrings *Value)
{
    // The memo keeps its own list; Value's contents are assigned into it, and the memo does not
    // take Value.
    FLines->Assign(Value);
}

String TMemo::GetText() const
{
    return FLines->Text();
}

void TMemo::TextChanged(const String &Value)
{
    // Text goes straight into the lines, split at CR LF, CR or LF.
    FLines->SetText(Value);
}

void TMemo::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
}

void TMemo::SetScrollBars(TScrollStyle Value)
{
    FScrollBars = Value;
    auto *W = static_cast<QPlainTextEdit *>(Widget());
    // Each bar is either always on or always off; no value here makes a bar appear only when
    // needed.
    const bool H = Value == ssHorizontal || Value == ssBoth, V = Value == ssVertical || Value == ssBoth;
    W->setHorizontalScrollBarPolicy(H ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    W->setVerticalScrollBarPolicy(V ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetWordWrap(bool Value)
{
    FWordWrap = Value;
    // With wrapping on, lines break at the widget's edge; with it off, long lines scroll sideways.
    static_cast<QPlainTextEdit *>(Widget())->setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth
                                                                  : QPlainTextEdit::NoWrap);
}

void TMemo::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    static_cast<QPlainTextEdit *>(Widget())->setReadOnly(Value);
}

void TMemo::SetWantTabs(bool Value)
{
    FWantTabs = Value;
    // With WantTabs on, Tab is typed into the text instead of moving the focus.
    static_cast<QPlainTextEdit *>(Widget())->setTabChangesFocus(!Value);
}

// ---- TButton ------------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TButton, P)
{
    PublishControlProps(P, ppAnchors | ppCaption | ppDrag | ppEnabled | ppFont | ppParentFont | ppHints | ppPopupMenu |
                               ppTab | ppVisible | ppClick | ppFocus | ppKeys | ppMouse,
                        {clWindow, true, true});
    P.Boolean("Cancel", &TButton::Cancel, &TButton::SetCancel, false);
    P.Boolean("Default", &TButton::Default, &TButton::SetDefault, false);
    P.Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, mrNone);
}

TButton::TButton(TComponent *AOwner) : TWinControl(AOwner)
{
    auto *W = new THost<QPushButton>(this);
    SetWidget(W, W);
    // Off, so that Qt never makes a focused button the default; only the Default property decides
    // which button Enter clicks.
    W->setAutoDefault(false);
    FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
    // A user click goes through Click, as Enter and Escape do, so the modal result is handed over
    // by every route.
    QObject::connect(W, &QPushButton::clicked, [this] { Click(); });
}

void TButton::TextChanged(const String &Value)
{
    inherited::TextChanged(Value);
    static_cast<QPushButton *>(Widget())->setText(QStr(Value));
}

void TButton::SetDefault(bool Value)
{
    FDefault = Value;
    static_cast<QPushButton *>(Widget())->setDefault(Value);
}

void TButton::Click()
{
    // A button whose ModalResult is mrNone leaves the form's result as it is, and so does a button
    // that has no parent form.
    if (TCustomForm *F = GetParentForm(this); F && FModalResult != mrNone)
        F->SetModalResult(FModalResult);
    inherited::Click();
}

// Enter clicks the default button and Escape the cancel button of the form.
void TButton::Dispatch(TMessage &Message)
{
    // A disabled or hidden button ignores Enter and Escape, and the message goes on to the
    // inherited handler.
    if (Message.Msg == CM_DIALOGKEY && Enabled() && Visible()) {
        const bool Enter = Message.WParam == VK_RETURN && FDefault;
        const bool Escape = Message.WParam == VK_ESCAPE && FCancel;
        if (Enter || Escape) {
            Click();
            // A result of 1 marks the key as handled, and the message is not passed on.
            Message.Result = 1;
            return;
        }
    }
    inherited::Dispatch(Message);
}

// ---- TCheckBox ----------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TCheckBox, P)
{
    PublishControlProps(P, ppAnchors | ppCaption | ppColor | ppDrag | ppEnabled | ppFont | ppParentColor |
                               ppParentFont | ppHints | ppPopupMenu | ppTab | ppVisible | ppClick | ppFocus | ppKeys |
                               ppMouse,
                        {clBtnFace, true, true});
    P.Enum("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment, taRightJustify);
    P.Boolean("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed, false);
    // Not stored, because State already carries the same information.
    P.Boolean("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked, false).Stored(false);
    P.Enum("State", &TCheckBox::State, &TCheckBox::SetState, cbUnchecked);
}

TCheckBox::TCheckBox(TComponent *AOwner) : TWinControl(AOwner)
{
    auto *W = new THost<QCheckBox>(this);
    SetWidget(W, W);
    FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
    SetTabStop(true);
    SetBounds(0, 0, 97, 17);
    QObject::connect(W, &QCheckBox::stateChanged, [this](int S) {
        // The comparison with FState makes sure a single change runs Click only once; SetState
        // blocks this signal and runs Click itself.
        const TCheckBoxState New = S == Qt::Checked ? cbChecked : S == Qt::PartiallyChecked ? cbGrayed : cbUnchecked;
        if (New != FState) {
            FState = New;
            Click();
        }
    });
}

void TCheckBox::SetState(TCheckBoxState Value)
{
    // Setting the same state again runs no OnClick.
    if (FState == Value)
        return;
    FState = Value;
    auto *W = static_cast<QCheckBox *>(Widget());
    // With the signal blocked, the lambda in the constructor does not run Click a second time.
    const QSignalBlocker Block(W);
    // The widget must be tristate before it can show PartiallyChecked; leaving cbGrayed does not
    // turn tristate off here.
    if (Value == cbGrayed)
        W->setTristate(true);
    W->setCheckState(Value == cbChecked ? Qt::Checked : Value == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    // While streaming, the state is set without running OnClick.
    if (!ComponentState().Contains(csLoading))
        Click();
}

void TCheckBox::SetAllowGrayed(bool Value)
{
    FAllowGrayed = Value;
    // The widget stays tristate while the state is cbGrayed, even when AllowGrayed is false.
    static_cast<QCheckBox *>(Widget())->setTristate(Value || FState == cbGrayed);
}

void TCheckBox::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    // taLeftJustify puts the caption to the left of the box by reversing the widget's layout
    // direction; taRightJustify keeps the box first.
    Widget()->setLayoutDirection(Value == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

void TCheckBox::TextChanged(const String &Value)
{
    inherited::TextChanged(Value);
    static_cast<QCheckBox *>(Widget())->setText(QStr(Value));
}

// ---- TRadioButton -------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TRadioButton, P)
{
    PublishControlProps(P, ppAnchors | ppCaption | ppColor | ppDrag | ppEnabled | ppFont | ppParentColor |
                               ppParentFont | ppHints | ppPopupMenu | ppTab | ppVisible | ppClick | ppDblClick |
                               ppFocus | ppKeys | ppMouse,
                        {clBtnFace});
    P.Enum("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment, taRightJustify);
    P.Boolean("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked, false);
}

TRadioButton::TRadioButton(TComponent *AOwner) : TWinControl(AOwner)
{
    auto *W = new THost<QRadioButton>(this);
    SetWidget(W, W);
    // Exclusion among siblings is done here, so that code and the user go the same way.
    W->setAutoExclusive(false);
    FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
    SetBounds(0, 0, 113, 17);
    // A toggle made by the user goes through SetChecked, so the sibling radio buttons are
    // unchecked as they would be by code.
    QObject::connect(W, &QRadioButton::toggled, [this](bool On) {
        if (On != FChecked)
            SetChecked(On);
    });
}

void TRadioButton::SetChecked(bool Value)
{
    auto *W = static_cast<QRadioButton *>(Widget());
    // When the value is unchanged, the widget is set to it again with its signals blocked, with no
    // further effects and no OnClick.
    if (FChecked == Value) {
        const QSignalBlocker Block(W);
        W->setChecked(Value);
        return;
    }
    FChecked = Value;
    {
        const QSignalBlocker Block(W);
        W->setChecked(Value);
    }
    // Only the checked radio button is a tab stop.
    SetTabStop(Value);
    if (!Value)
        return;
    // Each other radio button on the same parent is unchecked; the call made on each returns early
    // on its false path, so it does not recurse further.
    if (Parent())
        for (int I = 0; I < Parent()->ControlCount(); ++I)
            if (auto *R = dynamic_cast<TRadioButton *>(Parent()->Controls(I)); R && R != this)
                R->SetChecked(false);
    // While streaming, checking runs no OnClick.
    if (!ComponentState().Contains(csLoading))
        Click();
}

void TRadioButton::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Widget()->setLayoutDirection(Value == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

void TRadioButton::TextChanged(const String &Value)
{
    inherited::TextChanged(Value);
    static_cast<QRadioButton *>(Widget())->setText(QStr(Value));
}

// ---- TGroupBox -----------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TGroupBox, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppCaption | ppColor | ppDrag | ppEnabled | ppFont | ppParentColor |
                               ppParentFont | ppHints | ppPopupMenu | ppTab | ppVisible | ppClick | ppDblClick |
                               ppFocus | ppMouse,
                        {clBtnFace});
}

TGroupBox::TGroupBox(TComponent *AOwner) : TWinControl(AOwner)
{
    auto *W = new THost<QGroupBox>(this);
    SetWidget(W, W);
    // csAcceptsControls lets other controls be placed inside the group box.
    FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    SetBounds(0, 0, 185, 105);
}

void TGroupBox::TextChanged(const String &Value)
{
    inherited::TextChanged(Value);
    // The caption is shown as the group box's title.
    static_cast<QGroupBox *>(Widget())->setTitle(QStr(Value));
}

// ---- TStaticText -----------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TStaticText, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppCaption | ppColor | ppDrag | ppEnabled | ppFont | ppParentColor |
                               ppParentFont | ppHints | ppPopupMenu | ppTab | ppVisible | ppClick | ppDblClick |
                               ppMouse,
                        {clBtnFace});
    P.Enum("Alignment", &TStaticText::Alignment, &TStaticText::SetAlignment, taLeftJustify);
    P.Boolean("AutoSize", &TStaticText::AutoSize, &TStaticText::SetAutoSize, true);
    P.Enum("BorderStyle", &TStaticText::BorderStyle, &TStaticText::SetBorderStyle, sbsNone);
    P.Component("FocusControl", &TStaticText::FocusControl, &TStaticText::SetFocusControl);
    P.Boolean("ShowAccelChar", &TStaticText::ShowAccelChar, &TStaticText::SetShowAccelChar, true);
}

TStaticText::TStaticText(TComponent *AOwner) : TCustomControl(AOwner)
{
    // The style is replaced, not added to.
    FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable};
    SetBounds(0, 0, 65, 17);
}

void TStaticText::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Invalidate();
}

void TStaticText::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    AdjustBounds();
}

void TStaticText::SetBorderStyle(TStaticBorderStyle Value)
{
    FBorderStyle = Value;
    // A border changes the auto-sized bounds as well as the drawing.
    AdjustBounds();
    Invalidate();
}

void TStaticText::SetShowAccelChar(bool Value)
{
    FShowAccelChar = Value;
    Invalidate();
}

void TStaticText::SetFocusControl(TWinControl *Value)
{
    LinkFocusControl(this, FFocusControl, Value);
}

void TStaticText::Notification(TComponent *AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl)
        FFocusControl = nullptr;
}

void TStaticText::Loaded()
{
    inherited::Loaded();
    AdjustBounds();
}

void TStaticText::TextChanged(const String &Value)
{
    inherited::TextChanged(Value);
    AdjustBounds();
}

void TStaticText::AdjustBounds()
{
    // The border adds 0, 2 or 4 pixels to each dimension: a single border turns text of 40 by 13
    // into 42 by 15.
    const int Border = FBorderStyle == sbsNone ? 0 : FBorderStyle == sbsSingle ? 2 : 4;
    if (FAutoSize && !ComponentState().Contains(csLoading))
        SetBoundsRect(AutoSizedBounds(this, FAlignment, false, Border));
}

void TStaticText::PaintQt(QPainter &Painter)
{
    TRect R = ClientRect();
    FillRect(Painter, R, Color());
    // A single border is a one-pixel line in the window-frame colour; a sunken one uses shadow
    // above and highlight below.
    if (FBorderStyle == sbsSingle)
        Frame3D(Painter, R, clWindowFrame, clWindowFrame, 1);
    else if (FBorderStyle == sbsSunken)
        Frame3D(Painter, R, clBtnShadow, clBtnHighlight, 1);
    // Only a sunken border moves the caption in, by one pixel on each side; a single border is
    // drawn without any inset.
    if (FBorderStyle == sbsSunken)
        R = {R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
    // The caption is always placed at the top of the rectangle and never wrapped.
    PaintCaption(Painter, this, R, FAlignment, tlTop, false, FShowAccelChar);
}
