// The inspector window: a header naming the selection, then one row per property (expand
// button, name, value field, dialog buttons) over the rows the model lists, scrolled by a bar.
#include "Inspector.h"

#include "DesignEditors.h"
#include "InspectorEditors.h"
#include "PropEditor.h"

#include "platform/controls/Application.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GraphicsTools.h"
#include "platform/graphics/Picture.h"
#include "platform/core/StringList.h"

#include <algorithm>

namespace {

// A loaded picture into a picture, or into a graphic (a bitmap takes any picture drawn on it).
void AssignPicture(TPersistent &Target, TPicture &Picture)
{
    // When the target is a bitmap and the picture holds a graphic, the graphic is first drawn onto
    // a new bitmap of the picture's size. The target bitmap then takes those pixels, whatever
    // format was loaded.
    if (auto *Bitmap = dynamic_cast<TBitmap *>(&Target); Bitmap && Picture.Graphic()) {
        TBitmap Drawn(Picture.Width(), Picture.Height());
        Drawn.Canvas()->Draw(0, 0, Picture.Graphic());
        Bitmap->Assign(&Drawn);
    } else if (auto *Graphic = dynamic_cast<TGraphic *>(&Target)) {
        // Any other graphic takes the loaded graphic itself. That graphic is null when the picture
        // is empty.
        Graphic->Assign(Picture.Graphic());
    } else {
        // Anything else, such as a picture property, takes the whole picture.
        Target.Assign(&Picture);
    }
}

} // namespace

PLAKORA_PUBLISH(TInspector, P) {}

TInspector::TInspector(TComponent *AOwner) : TForm(AOwner)
{
    SetCaption("Object Inspector");
    SetBorderStyle(bsSizeToolWin);
    SetBounds(0, 100, 240, 420);
    FHeader = new TLabel(this);
    FHeader->SetParent(this);
    FHeader->SetAutoSize(false);
    FHeader->SetAlign(alTop);
    // The header is two pixels taller than a row.
    FHeader->SetHeight(RowHeight + 2);
    FHeader->SetLayout(tlCenter);
    FScroll = new TScrollBar(this);
    FScroll->SetParent(this);
    FScroll->SetKind(sbVertical);
    FScroll->SetAlign(alRight);
    FScroll->SetWidth(16);
    // ShowRows sets the bar's position itself. Comparing with FTopRow first keeps such a position
    // from scrolling the rows a second time.
    FScroll->OnChange = TNotifyEvent(this, [this](TObject *) {
        if (FScroll->Position() != FTopRow) {
            FTopRow = FScroll->Position();
            ShowRows();
        }
    });
    // The panel fills what the header and the bar leave. Each resize recounts the slots that fit.
    FRowsPanel = new TPanel(this);
    FRowsPanel->SetParent(this);
    FRowsPanel->SetBevelOuter(bvNone);
    FRowsPanel->SetAlign(alClient);
    FRowsPanel->OnResize = TNotifyEvent(this, [this](TObject *) { LayoutSlots(); });
    // The wheel scrolls the rows wherever it turns over them (fields pass it on to the panel).
    FRowsPanel->WindowProc = [this, Pass = FRowsPanel->WindowProc](TMessage &M) {
        if (M.Msg != WM_MOUSEWHEEL) {
            Pass(M);
            return;
        }
        // The wheel delta is the signed high word of WParam. A high word of 0xFF88, for example,
        // is -120, which scrolls three rows down.
        const int Delta = int16_t(uint16_t(M.WParam >> 16));
        // Only the sign counts: each message moves three rows, and ShowRows clamps the result to
        // the rows there are.
        ScrollBy(Delta > 0 ? -3 : Delta < 0 ? 3 : 0);
        M.Result = 1;
    };
    // The model's hooks check the public handlers on every change, so those handlers may be set
    // after construction.
    FModel.OnBeforeChange = [this](const TPropertyChange &C) {
        if (OnBeforeModify)
            OnBeforeModify(C);
    };
    FModel.OnAfterChange = [this](const TPropertyChange &C, bool Ok) {
        if (OnModified)
            OnModified(C, Ok);
    };
    // Makes the first slots for the form's initial size.
    LayoutSlots();
}

TInspector::~TInspector()
{
    // The rows call back into the inspector; they go while it is whole.
    Destroying();
    // The owned row controls are freed here, while FModel and FSlots still exist, because their
    // handlers reach into the inspector. Destroying() has already marked the form, so Notification
    // skips redrawing.
    DestroyComponents();
}

// The comparison is element by element, order included. Any other list scrolls back to the first
// row.
void TInspector::SetComponents(const std::vector<TPersistent *> &List)
{
    // The same objects again (after a design change) keep the rows where they were scrolled to.
    if (List != FModel.Objects())
        FTopRow = 0;
    // SetObjects drops nulls and duplicates and rebuilds the rows before the watch list is
    // renewed.
    FModel.SetObjects(List);
    WatchInspected();
    ShowRows();
}

void TInspector::SetHideEvents(bool Value)
{
    FModel.SetHideEvents(Value);
    ShowRows();
}

void TInspector::UpdateValues()
{
    ShowRows();
}

// Asks to hear of the destruction of every component that holds an inspected object.
void TInspector::WatchInspected()
{
    // The previous watches are dropped first, so a component that is no longer inspected stops
    // notifying this form.
    for (TComponent *C : FWatched)
        C->RemoveFreeNotification(this);
    FWatched.clear();
    // Several inspected objects may share an owning component. It is registered only once, and
    // that one entry also stands for all of them in Notification.
    for (TPersistent *O : FModel.Objects())
        if (TComponent *C = OwningComponent(O); C && std::find(FWatched.begin(), FWatched.end(), C) == FWatched.end()) {
            FWatched.push_back(C);
            C->FreeNotification(this);
        }
}

void TInspector::Notification(TComponent *AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // Only removals of watched components matter; the inherited handling has already run for the
    // rest.
    const auto It = std::find(FWatched.begin(), FWatched.end(), AComponent);
    if (It == FWatched.end())
        return;
    FWatched.erase(It);
    // This is a copy, because Forget erases from the model's own list while the loop runs.
    const std::vector<TPersistent *> Objects = FModel.Objects();
    for (TPersistent *O : Objects)
        if (OwningComponent(O) == AComponent)
            FModel.Forget(O);
    // While the inspector itself is being destroyed, its controls are going, so the rows are not
    // shown again.
    if (!ComponentState().Contains(csDestroying))
        ShowRows();
}

// ---- rows ---------------------------------------------------------------------------------------------

// As many rows as fit the panel.
void TInspector::LayoutSlots()
{
    // The slot count is the panel's client height over the row height, at least one. For example,
    // 400 pixels gives 400 / 18 = 22 slots.
    const size_t Wanted = size_t(std::max(1, FRowsPanel->ClientHeight() / RowHeight));
    // Surplus slots go from the bottom, each deleting its five controls.
    while (FSlots.size() > Wanted) {
        TRowSlot &S = FSlots.back();
        for (TControl *C : {static_cast<TControl *>(S.Expand), static_cast<TControl *>(S.Name),
                            static_cast<TControl *>(S.Field), static_cast<TControl *>(S.Dots),
                            static_cast<TControl *>(S.Clear)})
            delete C;
        FSlots.pop_back();
    }
    // A new slot gets the next index. Its handlers keep that index and find their row as FTopRow +
    // index.
    while (FSlots.size() < Wanted)
        FSlots.push_back(MakeSlot(int(FSlots.size())));
    ShowRows();
}

TInspector::TRowSlot TInspector::MakeSlot(int Index)
{
    TRowSlot S;
    S.Expand = new TButton(this);
    // Every handler captures the slot index, not a row, so the same controls serve whichever row
    // is scrolled into the slot. Each handler rechecks RowCount, because the slot may be empty.
    S.Expand->OnClick = TNotifyEvent(this, [this, Index](TObject *) {
        const int Row = FTopRow + Index;
        if (Row < FModel.RowCount())
            Expand(FModel.Rows()[size_t(Row)].Path, !FModel.Rows()[size_t(Row)].Expanded);
    });
    S.Name = new TLabel(this);
    S.Name->SetAutoSize(false);
    S.Name->SetLayout(tlCenter);
    S.Field = new TPropEditorField(this);
    // The field learns from CommitRow whether the text was taken. The answer is false for an empty
    // slot or a refused value.
    S.Field->OnCommit = [this, Index](const String &Text) { return CommitRow(FTopRow + Index, Text); };
    S.Field->OnNavigate = [this, Index](int Delta) { Navigate(Index, Delta); };
    S.Dots = new TButton(this);
    S.Dots->SetCaption("...");
    S.Dots->OnClick = TNotifyEvent(this, [this, Index](TObject *) { EditRow(FTopRow + Index); });
    S.Clear = new TButton(this);
    S.Clear->SetCaption("x");
    S.Clear->SetHint("Clear");
    S.Clear->OnClick = TNotifyEvent(this, [this, Index](TObject *) {
        const int Row = FTopRow + Index;
        if (Row < FModel.RowCount())
            ClearPicture(FModel.Rows()[size_t(Row)].Path);
    });
    // All five controls sit on the rows panel, whose coordinates PlaceSlot uses.
    for (TControl *C : {static_cast<TControl *>(S.Expand), static_cast<TControl *>(S.Name),
                        static_cast<TControl *>(S.Field), static_cast<TControl *>(S.Dots),
                        static_cast<TControl *>(S.Clear)})
        C->SetParent(FRowsPanel);
    return S;
}

void TInspector::PlaceSlot(TRowSlot &S, int Index, int Depth)
{
    // For example, slot 2 at depth 1 gives Top 36 and Indent 10. The indent stops at NameWidth -
    // 30 = 80, reached at depth 8.
    const int Top = Index * RowHeight;
    const int Indent = std::min(Depth * 10, NameWidth - 30);
    // ShowSlot sets the buttons' visibility before calling this, and only visible buttons take
    // space. A 224-pixel panel with only Dots shown leaves a field 224 - 110 - 18 = 96 wide; the
    // field is never narrower than 20.
    const int Buttons = (S.Dots->Visible() ? RowHeight : 0) + (S.Clear->Visible() ? RowHeight : 0);
    const int FieldWidth = std::max(20, FRowsPanel->ClientWidth() - NameWidth - Buttons);
    S.Expand->SetBounds(Indent, Top + 2, RowHeight - 4, RowHeight - 4);
    S.Name->SetBounds(Indent + RowHeight - 2, Top, NameWidth - Indent - RowHeight + 2, RowHeight);
    S.Field->SetBounds(NameWidth, Top, FieldWidth, RowHeight);
    S.Dots->SetBounds(NameWidth + FieldWidth, Top, RowHeight, RowHeight);
    // Clear follows Dots when Dots is shown, and otherwise takes Dots' place.
    S.Clear->SetBounds(NameWidth + FieldWidth + (S.Dots->Visible() ? RowHeight : 0), Top, RowHeight, RowHeight);
}

void TInspector::ShowRows()
{
    FHeader->SetCaption(HeaderText());
    const int Slots = int(FSlots.size());
    // For example, 30 rows in 22 slots give MaxTop 8. Fewer rows than slots give 0.
    const int MaxTop = std::max(0, FModel.RowCount() - Slots);
    // This clamp is what keeps ScrollBy and Navigate within range, since neither checks FTopRow
    // itself.
    FTopRow = std::clamp(FTopRow, 0, MaxTop);
    FScroll->SetParams(FTopRow, 0, MaxTop);
    // A page step is one less than the slot count, so one row from before stays in view.
    FScroll->SetLargeChange(std::max(1, Slots - 1));
    for (int I = 0; I < Slots; ++I)
        ShowSlot(FSlots[size_t(I)], I, FTopRow + I);
}

void TInspector::ShowSlot(TRowSlot &S, int Index, int Row)
{
    // Slots past the last row hide all their controls.
    const bool Used = Row < FModel.RowCount();
    for (TControl *C : {static_cast<TControl *>(S.Name), static_cast<TControl *>(S.Field)})
        C->SetVisible(Used);
    if (!Used) {
        S.Expand->Hide();
        S.Dots->Hide();
        S.Clear->Hide();
        return;
    }
    const TInspectorRow &R = FModel.Rows()[size_t(Row)];
    S.Expand->SetVisible(R.Expandable);
    S.Expand->SetCaption(R.Expanded ? "-" : "+");
    S.Name->SetCaption(R.Name);
    S.Dots->SetVisible(R.Editor == ieColor || R.Editor == ieFont || R.Editor == iePicture || R.Editor == ieStrings ||
                       R.Editor == ieDialog);
    S.Clear->SetVisible(R.Editor == iePicture);
    // Only text, list and colour rows take typed text and get the model's value names. ValueText
    // is empty when the inspected objects disagree.
    const bool Typed = R.Editor == ieText || R.Editor == ieList || R.Editor == ieColor;
    S.Field->ShowValue(FModel.ValueText(Row), Typed ? FModel.Values(Row) : std::vector<String>{}, Typed, false);
    PlaceSlot(S, Index, R.Depth);
}

void TInspector::ScrollBy(int Rows)
{
    FTopRow += Rows;
    ShowRows();
}

// Up and Down in a row's field: the field of the row above or below, scrolling to show it.
void TInspector::Navigate(int Index, int Delta)
{
    // Row is the absolute target row; beyond either end nothing happens.
    const int Row = FTopRow + Index + Delta;
    if (Row < 0 || Row >= FModel.RowCount())
        return;
    // What was typed counts before the rows move under the field.
    FSlots[size_t(Index)].Field->CommitEdit();
    const int Slots = int(FSlots.size());
    // Scrolls only as far as needed. With FTopRow 5 and 22 slots, Down in slot 21 gives Row 27,
    // and 27 >= 27 scrolls by 27 - 26 = 1. Focus then goes to slot 27 - 6 = 21.
    if (Row < FTopRow)
        ScrollBy(Row - FTopRow);
    else if (Row >= FTopRow + Slots)
        ScrollBy(Row - (FTopRow + Slots - 1));
    FSlots[size_t(Row - FTopRow)].Field->FocusField();
}

String TInspector::HeaderText() const
{
    const auto &Objects = FModel.Objects();
    if (Objects.empty())
        return String();
    if (Objects.size() > 1)
        return IntToStr(int64_t(Objects.size())) + " components selected";
    auto *C = dynamic_cast<TComponent *>(Objects.front());
    // A named component reads "Name: Class". An unnamed one, or an object that is not a component,
    // shows its class name only.
    return C && !C->Name().empty() ? C->Name() + ": " + C->ClassName() : Objects.front()->ClassName();
}

// ---- edits --------------------------------------------------------------------------------------------

void TInspector::Report(const Exception &E)
{
    // Every refusal shows as an error box titled with the application's title.
    Application->MessageBox(E.Message(), Application->Title(), MB_OK | MB_ICONERROR);
}

bool TInspector::CommitRow(int Row, const String &Text)
{
    if (Row < 0 || Row >= FModel.RowCount())
        return false;
    try {
        // The model fires the change hooks and, on a refusal, restores every object before
        // throwing.
        FModel.SetValue(Row, Text);
    } catch (const Exception &E) {
        // The rows are shown again in either case, so the fields show the model's values after a
        // refusal.
        ShowRows();
        Report(E);
        return false;
    }
    ShowRows();
    return true;
}

bool TInspector::ApplyRow(int Row, const std::function<void(TPersistent *)> &Apply)
{
    try {
        // Refusals are handled as in CommitRow, but the change runs through each inspected
        // object's sub-object.
        FModel.ApplyToSubObjects(Row, Apply);
    } catch (const Exception &E) {
        ShowRows();
        Report(E);
        return false;
    }
    ShowRows();
    return true;
}

// The dialog of the row's property kind; the change applies to every inspected object.
bool TInspector::EditRow(int Row)
{
    if (Row < 0 || Row >= FModel.RowCount() || FModel.Objects().empty())
        return false;
    // The row is copied, because the commits below rebuild the rows and would leave a reference
    // dangling.
    const TInspectorRow R = FModel.Rows()[size_t(Row)];
    switch (R.Editor) {
    case ieColor: {
        // The dialog starts from the first object's colour. The choice goes through CommitRow as
        // text, so it sets every object as typed text would.
        const TPropTarget T = ResolvePropPath(FModel.Objects().front(), R.Path);
        TColor Color = TColor(T.Prop->GetOrd(T.Instance));
        return ChooseColor(Color) && CommitRow(Row, ColorToString(Color));
    }
    case ieFont: {
        TFont Font;
        // The font is edited on a copy of the first object's font. Each sub-object takes it only
        // after OK.
        Font.Assign(FModel.SubObject(Row));
        return ChooseFont(Font) && ApplyRow(Row, [&](TPersistent *S) { S->Assign(&Font); });
    }
    case iePicture: {
        String FileName;
        if (!ChoosePictureFile(FileName))
            return false;
        TPicture Picture;
        try {
            // A file that fails to load is reported before any change starts, so no change hooks
            // fire.
            Picture.LoadFromFile(FileName);
        } catch (const Exception &E) {
            Report(E);
            return false;
        }
        return ApplyRow(Row, [&](TPersistent *S) { AssignPicture(*S, Picture); });
    }
    case ieStrings: {
        TStringList Lines;
        Lines.Assign(FModel.SubObject(Row));
        return EditStrings(Lines) && ApplyRow(Row, [&](TPersistent *S) { S->Assign(&Lines); });
    }
    case ieDialog: {
        // The property editor gets the current sub-object and the first inspected object. It
        // returns the function to apply, and a null function leaves everything unchanged.
        TPersistent *Current = FModel.SubObject(Row);
        const TPropertyEditor *E = FModel.PropertyEditor(Row);
        if (!E || !E->Edit)
            return false;
        const std::function<void(TPersistent *)> Apply = E->Edit(Current, FModel.Objects().front());
        return Apply && ApplyRow(Row, Apply);
    }
    default:
        return false;
    }
}

bool TInspector::SetValue(const String &Path, const String &Text)
{
    // An unknown path gives FindRow -1, which CommitRow answers with false.
    return CommitRow(FModel.FindRow(Path), Text);
}

bool TInspector::Expand(const String &Path, bool Value)
{
    const int Row = FModel.FindRow(Path);
    // Only rows the model marks expandable can open or close.
    if (Row < 0 || !FModel.Rows()[size_t(Row)].Expandable)
        return false;
    FModel.SetExpanded(Row, Value);
    ShowRows();
    return true;
}

bool TInspector::EditWithDialog(const String &Path)
{
    return EditRow(FModel.FindRow(Path));
}

bool TInspector::ClearPicture(const String &Path)
{
    const int Row = FModel.FindRow(Path);
    if (Row < 0 || FModel.Rows()[size_t(Row)].Editor != iePicture)
        return false;
    // Goes through ApplyRow like the dialogs, so clearing is one change with both hooks.
    return ApplyRow(Row, [](TPersistent *S) { S->Assign(nullptr); });
}
