// The inspector headless: which rows it lists, an edit of each property kind (typed, drop-down,
// set element, sub-object, colour, font, picture and string list editors), multiple selection
// (all or none), renaming, and the before/after report of every change.
#include "design/Inspector.h"
#include "design/InspectorEditors.h"

#include "platform/graphics/Bitmap.h"
#include "platform/controls/DialogsHandler.h"
#include "platform/graphics/Picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

// A component with a picture, as images have, and a bitmap, as buttons' glyphs are.
class TPictureHolder : public TComponent {
    PLAKORA_CLASS(TPictureHolder, TComponent)
public:
    explicit TPictureHolder(TComponent *AOwner) : TComponent(AOwner) {}
    TPicture *Picture() const { return FPicture.get(); }
    // Assign copies into the object made at construction, so Picture never returns null and the
    // stored pointer never changes; SetGlyph does the same for the bitmap.
    void SetPicture(TPicture *Value) { FPicture->Assign(Value); }
    TBitmap *Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap *Value) { FGlyph->Assign(Value); }

private:
    // Both objects exist from construction, so the inspector sees an empty picture (shown as
    // "(None)") and not a missing one.
    std::unique_ptr<TPicture> FPicture = std::make_unique<TPicture>();
    std::unique_ptr<TBitmap> FGlyph = std::make_unique<TBitmap>();
};

// Publishes Glyph and Picture as object properties through their getter and setter pairs, giving
// the inspector the "Glyph" and "Picture" rows the picture test edits.
PLAKORA_PUBLISH(TPictureHolder, P)
{
    P.Object("Glyph", &TPictureHolder::Glyph, &TPictureHolder::SetGlyph);
    P.Object("Picture", &TPictureHolder::Picture, &TPictureHolder::SetPicture);
}

namespace {

// The form owns and parents two labels and a memo; the inspector has no owner; Before collects
// each OnBeforeModify report and After each OnModified report with its success flag.
struct InspectorTest : ::testing::Test {
    TScriptedDialogHandler Dialogs;
    TForm Form{nullptr};
    TLabel *Label1 = new TLabel(&Form);
    TLabel *Label2 = new TLabel(&Form);
    TMemo *Memo1 = new TMemo(&Form);
    TInspector Inspector{nullptr};
    std::vector<TPropertyChange> Before;
    std::vector<std::pair<TPropertyChange, bool>> After;

    void SetUp() override
    {
        Form.SetName("Form1");
        Label1->SetName("Label1");
        Label2->SetName("Label2");
        Memo1->SetName("Memo1");
        // The casts give the braced list one element type so the loop can deduce it.
        for (TControl *C : {static_cast<TControl *>(Label1), static_cast<TControl *>(Label2),
                            static_cast<TControl *>(Memo1)})
            C->SetParent(&Form);
        // Label2 starts at left 40 while both labels keep top 0, so Left differs between them and
        // Top agrees.
        Label2->SetLeft(40);
        Inspector.OnBeforeModify = [this](const TPropertyChange &C) { Before.push_back(C); };
        Inspector.OnModified = [this](const TPropertyChange &C, bool Ok) { After.emplace_back(C, Ok); };
    }

    std::vector<String> RowPaths() const
    {
        // Paths of the model's rows, in the order the model lists them.
        std::vector<String> Paths;
        for (const TInspectorRow &R : Inspector.Model().Rows())
            Paths.push_back(R.Path);
        return Paths;
    }

    // The row fields of the window, top to bottom.
    std::vector<TPropEditorField *> RowFields()
    {
        std::vector<TPropEditorField *> Fields;
        for (int I = 0; I < Inspector.ComponentCount(); ++I)
            if (auto *F = dynamic_cast<TPropEditorField *>(Inspector.Components(I)))
                Fields.push_back(F);
        return Fields;
    }

    // Presses Key in the text field or drop-down the field shows.
    static void PressKey(TPropEditorField *Field, uint16_t Key)
    {
        // Takes the last visible windowed child of the field, the text box or drop-down now shown.
        TWinControl *Shown = nullptr;
        for (int I = 0; I < Field->ComponentCount(); ++I)
            if (auto *C = dynamic_cast<TWinControl *>(Field->Components(I)); C && C->Visible())
                Shown = C;
        // A fatal assertion here leaves only this helper; the calling test goes on.
        ASSERT_NE(Shown, nullptr);
        // Sends the key down message straight to that control with Key as its wParam.
        Shown->Perform(WM_KEYDOWN, Key);
    }

    // FindRow gives a negative index when no row has the path.
    bool HasRow(const String &Path) const { return Inspector.Model().FindRow(Path) >= 0; }
    String Shown(const String &Path) const { return Inspector.Model().ValueText(Inspector.Model().FindRow(Path)); }
};

} // namespace

TEST_F(InspectorTest, ListsTheCommonPropertiesSortedByNameAndHidesEventsOnRequest)
{
    // One label: Name and event rows are listed too.
    Inspector.SetComponents({Label1});
    const std::vector<String> Paths = RowPaths();
    // Rows must be in case-insensitive order, compared with CompareText.
    EXPECT_TRUE(std::is_sorted(Paths.begin(), Paths.end(),
                               [](const String &A, const String &B) { return CompareText(A, B) < 0; }));
    EXPECT_TRUE(HasRow("Name"));
    EXPECT_TRUE(HasRow("OnClick"));
    // Hiding events drops OnClick and keeps ordinary properties such as Caption.
    Inspector.SetHideEvents(true);
    EXPECT_FALSE(HasRow("OnClick"));
    EXPECT_TRUE(HasRow("Caption"));

    Inspector.SetComponents({Label1, Memo1});
    EXPECT_TRUE(HasRow("Alignment"));   // both have one, of the same type
    EXPECT_FALSE(HasRow("Caption"));    // the label's only
    EXPECT_FALSE(HasRow("Lines"));      // the memo's only
    EXPECT_FALSE(HasRow("Name"));       // never for several
    // Both components have Left 0, so the common value is shown.
    EXPECT_EQ(Shown("Left"), "0");
    // Label2 is at 40 and Label1 at 0, so Left shows empty.
    Inspector.SetComponents({Label1, Label2});
    EXPECT_EQ(Shown("Left"), "");       // values that differ show nothing
}

TEST_F(InspectorTest, EditsAPropertyOfEachKindAndReportsBeforeAndAfter)
{
    // FocusControl is cleared so its old text in the report is that of no reference.
    Label1->SetFocusControl(nullptr);
    Inspector.SetComponents({Label1});
    // Expanding Font and then Font.Style makes the sub-property and set element rows exist for the
    // cases below.
    ASSERT_TRUE(Inspector.Expand("Font"));
    ASSERT_TRUE(Inspector.Expand("Font.Style"));
    struct Case {
        const char *Row, *Text, *Prop, *Expected;
    };
    // Each case gives the row edited, the text typed, the property read back and its expected
    // text; a set element row changes one bit of Font.Style, which reads back in element order,
    // e.g. fsItalic then fsBold gives "[fsBold,fsItalic]" and clearing fsItalic gives "[fsBold]".
    const Case Cases[] = {
        {"Left", "24", "Left", "24"},
        {"Caption", "Hello", "Caption", "Hello"},
        {"Alignment", "taCenter", "Alignment", "taCenter"},
        {"Transparent", "True", "Transparent", "True"},
        {"Color", "clRed", "Color", "clRed"},
        {"FocusControl", "Memo1", "FocusControl", "Memo1"},
        {"Font.Color", "clBlue", "Font.Color", "clBlue"},
        {"Font.Style.fsItalic", "True", "Font.Style", "[fsItalic]"},
        {"Font.Style.fsBold", "True", "Font.Style", "[fsBold,fsItalic]"},
        {"Font.Style.fsItalic", "False", "Font.Style", "[fsBold]"},
    };
    // For each case it keeps the old text and the report count, then checks the new value, the
    // row's shown text and exactly one successful report of the change.
    for (const Case &C : Cases) {
        const String Old = GetPropText(Label1, C.Prop);
        const size_t Reports = After.size();
        EXPECT_TRUE(Inspector.SetValue(C.Row, C.Text)) << C.Row;
        EXPECT_EQ(GetPropText(Label1, C.Prop), C.Expected) << C.Row;
        // The row shows the typed text even where the property reads differently, as "True" on a
        // set element row against "[fsItalic]".
        EXPECT_EQ(Shown(C.Row), C.Text) << C.Row;
        ASSERT_EQ(After.size(), Reports + 1) << C.Row;
        EXPECT_TRUE(After.back().second);
        // A report names the property changed, so edits of set element rows report "Font.Style".
        EXPECT_EQ(After.back().first.Path, C.Prop);
        EXPECT_EQ(After.back().first.Before, std::vector<String>{Old});
        EXPECT_EQ(After.back().first.After, C.Expected);
    }
    // Every after-report was preceded by one before-report.
    EXPECT_EQ(Before.size(), After.size());
    // The drop-down lists of the kinds that have one.
    EXPECT_EQ(Inspector.Model().Values(Inspector.Model().FindRow("Layout")),
              (std::vector<String>{"tlTop", "tlCenter", "tlBottom"}));
    // A component reference is edited with a list, and Color with the colour editor.
    EXPECT_EQ(Inspector.Model().Rows()[size_t(Inspector.Model().FindRow("FocusControl"))].Editor, ieList);
    EXPECT_EQ(Inspector.Model().Rows()[size_t(Inspector.Model().FindRow("Color"))].Editor, ieColor);
}

TEST_F(InspectorTest, ARefusedValueChangesNothingIsReportedAndNotifiesAFailedChange)
{
    Inspector.SetComponents({Label1});
    // The refused text leaves Left at 0, shows one message box containing the typed text, and
    // sends one report flagged as failed.
    EXPECT_FALSE(Inspector.SetValue("Left", "wide"));
    EXPECT_EQ(Label1->Left(), 0);
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_NE(Dialogs.Boxes[0].Text.find("wide"), String::npos);
    ASSERT_EQ(After.size(), 1u);
    EXPECT_FALSE(After[0].second);
    // Writing the same value is no change at all.
    EXPECT_TRUE(Inspector.SetValue("Left", "0"));
    EXPECT_EQ(After.size(), 1u);
}

TEST_F(InspectorTest, SeveralComponentsAllTakeAValueOrNoneDoes)
{
    Inspector.SetComponents({Label1, Label2});
    // One edit of two components gives a single report naming both, with one old text per
    // component.
    EXPECT_TRUE(Inspector.SetValue("Top", "50"));
    EXPECT_EQ(Label1->Top(), 50);
    EXPECT_EQ(Label2->Top(), 50);
    ASSERT_EQ(After.size(), 1u);
    EXPECT_EQ(After[0].first.Objects.size(), 2u);
    EXPECT_EQ(After[0].first.Before, (std::vector<String>{"0", "0"}));

    // A set element changes its own bit in each component's set, whatever else each holds.
    SetPropText(Label1, "Font.Style", "[fsBold]");
    SetPropText(Label2, "Font.Style", "[fsItalic]");
    ASSERT_TRUE(Inspector.Expand("Font"));
    ASSERT_TRUE(Inspector.Expand("Font.Style"));
    // Neither label has fsUnderline, so the row shows "False"; fsBold is in Label1's set only, so
    // its row shows empty.
    EXPECT_EQ(Shown("Font.Style.fsUnderline"), "False");
    EXPECT_EQ(Shown("Font.Style.fsBold"), "");           // differs
    // Setting the element adds the underline bit to each set and keeps each label's other bits.
    EXPECT_TRUE(Inspector.SetValue("Font.Style.fsUnderline", "True"));
    EXPECT_EQ(GetPropText(Label1, "Font.Style"), "[fsBold,fsUnderline]");
    EXPECT_EQ(GetPropText(Label2, "Font.Style"), "[fsItalic,fsUnderline]");

    // Label3 lives on another form, where no Memo1 is: the reference fits Label1 only.
    TForm Other(nullptr);
    auto *Label3 = new TLabel(&Other);
    Label3->SetName("Label3");
    Inspector.SetComponents({Label1, Label3});
    // Label3's form has no Memo1, so the edit fails for the pair and Label1's value is undone too;
    // the report is flagged as failed.
    EXPECT_FALSE(Inspector.SetValue("FocusControl", "Memo1"));
    EXPECT_EQ(Label1->FocusControl(), nullptr);   // taken back
    EXPECT_EQ(Label3->FocusControl(), nullptr);
    EXPECT_FALSE(After.back().second);
}

TEST_F(InspectorTest, RenamingRefusesDuplicateInvalidAndEmptyNames)
{
    Inspector.SetComponents({Label1});
    // The new name is taken and the form finds the label by it.
    EXPECT_TRUE(Inspector.SetValue("Name", "Title"));
    EXPECT_EQ(Label1->Name(), "Title");
    EXPECT_EQ(Form.FindComponent("Title"), Label1);
    // Refused are an existing name, the same name in other case, a leading digit, a space and the
    // empty name; each refusal shows one message box, five in all.
    for (const char *Bad : {"Memo1", "memo1", "1Label", "Two words", ""}) {
        EXPECT_FALSE(Inspector.SetValue("Name", Bad)) << Bad;
        EXPECT_EQ(Label1->Name(), "Title") << Bad;
    }
    EXPECT_EQ(Dialogs.Boxes.size(), 5u);
}

TEST_F(InspectorTest, ColourAndFontDialogsChangeEveryInspectedComponent)
{
    Inspector.SetComponents({Label1, Label2});
    // Queues clTeal as the colour dialog's answer; editing Color gives it to both labels.
    Dialogs.ColorAnswers.push_back(clTeal);
    EXPECT_TRUE(Inspector.EditWithDialog("Color"));
    EXPECT_EQ(Label1->Color(), clTeal);
    EXPECT_EQ(Label2->Color(), clTeal);

    // Queues a font answer; the dialog's request is recorded, so the test can check which font it
    // opened with.
    TFontChoice Font;
    Font.Name = "Arial";
    Font.Height = -16;
    Font.Bold = true;
    Font.Color = clRed;
    Dialogs.FontAnswers.push_back(Font);
    const String ShownFont = Label1->Font()->Name();
    EXPECT_TRUE(Inspector.EditWithDialog("Font"));
    ASSERT_EQ(Dialogs.FontRequests.size(), 1u);
    EXPECT_EQ(Dialogs.FontRequests[0].Name, ShownFont);   // the dialog starts from the current font
    for (TLabel *L : {Label1, Label2}) {
        EXPECT_EQ(L->Font()->Name(), "Arial");
        EXPECT_EQ(L->Font()->Height(), -16);
        // The bold choice appears as the Font.Style set "[fsBold]".
        EXPECT_EQ(GetPropText(L, "Font.Style"), "[fsBold]");
        EXPECT_EQ(L->Font()->Color(), clRed);
    }
    // Cancelled dialogs change nothing and report nothing.
    const size_t Reports = After.size();
    // No answers remain queued, and both calls return false.
    EXPECT_FALSE(Inspector.EditWithDialog("Color"));
    EXPECT_FALSE(Inspector.EditWithDialog("Font"));
    EXPECT_EQ(After.size(), Reports);
    EXPECT_EQ(Label1->Color(), clTeal);
}

TEST_F(InspectorTest, PicturesAndBitmapsLoadFromAChosenFileAndClear)
{
    // Writes a 3 by 2 bitmap, a 5 by 4 PNG and a text file with a .bmp name into a temporary
    // folder.
    const std::filesystem::path Dir = std::filesystem::temp_directory_path() / "plakora-inspector-test";
    std::filesystem::create_directories(Dir);
    const String Bmp = (Dir / "dot.bmp").string(), Png = (Dir / "dot.png").string(),
                 Bad = (Dir / "bad.bmp").string();
    {
        TBitmap B(3, 2);
        B.SaveToFile(Bmp);
        TPngImage P;
        P.Bitmap().SetSize(5, 4);
        P.SaveToFile(Png);
        // The temporary stream writes and closes its file at the end of the statement.
        std::ofstream(Bad) << "not a picture";
    }
    TPictureHolder Holder(&Form);
    Inspector.SetComponents({&Holder});
    EXPECT_EQ(Shown("Picture"), "(None)");
    // Glyph, though a bitmap, uses the same picture editor as Picture.
    EXPECT_EQ(Inspector.Model().Rows()[size_t(Inspector.Model().FindRow("Glyph"))].Editor, iePicture);

    Dialogs.FileAnswers.push_back(Bad);
    // The unreadable file is refused with one message box, and the picture stays without a
    // graphic.
    EXPECT_FALSE(Inspector.EditWithDialog("Picture"));
    EXPECT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Holder.Picture()->Graphic(), nullptr);

    Dialogs.FileAnswers.push_back(Bmp);
    // The bitmap loads with width 3, and the row shows the graphic's class in brackets until
    // ClearPicture brings back "(None)".
    EXPECT_TRUE(Inspector.EditWithDialog("Picture"));
    EXPECT_EQ(Holder.Picture()->Width(), 3);
    EXPECT_EQ(Shown("Picture"), "(TBitmap)");
    EXPECT_TRUE(Inspector.ClearPicture("Picture"));
    EXPECT_EQ(Shown("Picture"), "(None)");

    // A bitmap property takes a picture of another format as a bitmap.
    Dialogs.FileAnswers.push_back(Png);
    // The PNG is taken into the bitmap property as a bitmap and keeps its 5 by 4 size.
    EXPECT_TRUE(Inspector.EditWithDialog("Glyph"));
    EXPECT_EQ(Holder.Glyph()->Width(), 5);
    EXPECT_EQ(Holder.Glyph()->Height(), 4);
    EXPECT_EQ(Shown("Glyph"), "(TBitmap)");
    EXPECT_TRUE(Inspector.ClearPicture("Glyph"));
    EXPECT_TRUE(Holder.Glyph()->Empty());
    std::filesystem::remove_all(Dir);
}

TEST_F(InspectorTest, StringListsAreEditedInTheListEditor)
{
    Memo1->Lines()->SetText("one\r\n");
    Inspector.SetComponents({Memo1});
    String Seen;
    // Puts in a runner for the string list editor that records the lines it is given, replaces
    // them with two, and returns true to accept; the runner it replaces is kept.
    const TStringsEditorRunner Previous = SetStringsEditorRunner([&](TStrings &Lines) {
        Seen = Lines.Text();
        Lines.SetText("alpha\r\nbeta\r\n");
        return true;
    });
    EXPECT_TRUE(Inspector.EditWithDialog("Lines"));
    // Restored right after use so later code gets the former runner again.
    SetStringsEditorRunner(Previous);
    // The editor received the memo's current lines, and the memo then holds the two lines set.
    EXPECT_EQ(Seen, "one\r\n");
    EXPECT_EQ(Memo1->Lines()->Count(), 2);
    EXPECT_EQ(Memo1->Lines()->Get(1), "beta");
}

TEST_F(InspectorTest, TheStringListDialogShowsTheLinesWithOkAndCancel)
{
    TStringsEditorDialog Dialog(nullptr);
    // The two buttons close the dialog with mrOk and mrCancel, and the cancel button is marked as
    // Cancel.
    EXPECT_EQ(Dialog.OkButton()->ModalResult(), mrOk);
    EXPECT_EQ(Dialog.CancelButton()->ModalResult(), mrCancel);
    EXPECT_TRUE(Dialog.CancelButton()->Cancel());
    Dialog.Memo()->Lines()->SetText("a\r\nb\r\n");
    EXPECT_EQ(Dialog.Memo()->Lines()->Count(), 2);
}

TEST_F(InspectorTest, ADestroyedComponentLeavesTheInspector)
{
    Inspector.SetComponents({Label1, Label2});
    // Deleting Label2 removes it from the inspected list, which brings back the Name row for one
    // component and still lets edits go through.
    delete Label2;
    ASSERT_EQ(Inspector.Inspected().size(), 1u);
    EXPECT_EQ(Inspector.Inspected()[0], Label1);
    EXPECT_TRUE(HasRow("Name"));        // one component again
    EXPECT_TRUE(Inspector.SetValue("Left", "7"));
}

TEST_F(InspectorTest, TypingIntoARowAndPressingEnterEditsTheProperty)
{
    Inspector.SetComponents({Label1});
    const int Row = Inspector.Model().FindRow("Caption");
    const std::vector<TPropEditorField *> Fields = RowFields();
    // A row's index equals its field's index only while the list is not scrolled, so the row must
    // fall among the fields shown.
    ASSERT_LT(Row, int(Fields.size()));   // the window shows this row without scrolling
    TPropEditorField *Field = Fields[size_t(Row)];
    // The field starts with the caption's current text.
    EXPECT_EQ(Field->EditText(), "Label1");
    Field->SetEditText("Typed");
    // Enter commits the typed text, sending one report.
    PressKey(Field, VK_RETURN);
    EXPECT_EQ(Label1->Caption(), "Typed");
    EXPECT_EQ(After.size(), 1u);
}

TEST_F(InspectorTest, TheWheelAndUpDownScrollTheRowsAndWhatWasTypedCounts)
{
    // The client area has room for five rows and 24 pixels more, so fewer fields exist than rows.
    Inspector.SetClientSize(240, 5 * TInspector::RowHeight + 24);
    Inspector.SetComponents({Label1});
    TPanel *Rows = nullptr;
    // The rows panel is taken as the last panel among the inspector's components.
    for (int I = 0; I < Inspector.ComponentCount(); ++I)
        if (auto *P = dynamic_cast<TPanel *>(Inspector.Components(I)))
            Rows = P;
    const std::vector<TPropEditorField *> Fields = RowFields();
    ASSERT_NE(Rows, nullptr);
    ASSERT_GE(Fields.size(), 2u);
    // More rows than fields means the list can scroll.
    ASSERT_LT(Fields.size(), size_t(Inspector.Model().RowCount()));
    // The wheel delta is sent in the high word of wParam: -120 moves the top row down to 3, and
    // +240 would move it above the first row, so it stops at 0.
    Rows->Perform(WM_MOUSEWHEEL, WPARAM(uint16_t(-120)) << 16);
    EXPECT_EQ(Inspector.TopRow(), 3);
    Rows->Perform(WM_MOUSEWHEEL, WPARAM(uint16_t(240)) << 16);
    EXPECT_EQ(Inspector.TopRow(), 0);       // not above the first row

    // Down in the last field shown scrolls one row; the text typed there is committed first.
    TPropEditorField *Last = Fields.back();
    const int Row = int(Fields.size()) - 1;
    const String Path = Inspector.Model().Rows()[size_t(Row)].Path;
    // The last field shown must be a text row, so "77" is typed into a property that reads back as
    // text.
    ASSERT_EQ(Inspector.Model().Rows()[size_t(Row)].Editor, ieText) << Path;
    Last->SetEditText("77");
    // Down in the last field first commits "77" to its property, then scrolls one row.
    PressKey(Last, VK_DOWN);
    EXPECT_EQ(GetPropText(Label1, Path), "77");
    EXPECT_EQ(Inspector.TopRow(), 1);
}

TEST_F(InspectorTest, TheRowButtonsExpandAndOpenTheDialogs)
{
    Inspector.SetComponents({Label1});
    // Each row has an expand, a "..." and a clear button, in that order.
    std::vector<TButton *> Buttons;
    for (int I = 0; I < Inspector.ComponentCount(); ++I)
        if (auto *B = dynamic_cast<TButton *>(Inspector.Components(I)))
            Buttons.push_back(B);
    auto RowButton = [&](const char *Path, int Which) {
        // With three buttons per shown row, the index is (row minus top row) times 3 plus Which;
        // e.g. a row 2 below the top gives Buttons[6] for its expand button, and an index past the
        // end gives null.
        const size_t Index = size_t(Inspector.Model().FindRow(Path) - Inspector.TopRow()) * 3 + size_t(Which);
        return Index < Buttons.size() ? Buttons[Index] : nullptr;
    };
    TButton *Expand = RowButton("Font", 0);
    ASSERT_NE(Expand, nullptr);
    EXPECT_TRUE(Expand->Visible());
    EXPECT_FALSE(HasRow("Font.Color"));
    // Expanding Font adds its sub-property rows, such as Font.Color.
    Expand->Click();
    EXPECT_TRUE(HasRow("Font.Color"));
    // Caption has no sub-properties, so its expand button is hidden; its row is looked up again
    // since expanding Font moved the rows.
    EXPECT_FALSE(RowButton("Caption", 0)->Visible());   // nothing to expand

    // The "..." button of Color opens the colour dialog, which takes the queued clAqua.
    TButton *Dots = RowButton("Color", 1);
    ASSERT_NE(Dots, nullptr);
    EXPECT_TRUE(Dots->Visible());
    Dialogs.ColorAnswers.push_back(clAqua);
    Dots->Click();
    EXPECT_EQ(Label1->Color(), clAqua);
}
