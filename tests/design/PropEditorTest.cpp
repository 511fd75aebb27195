// The inline property editor headless: showing, committing and refusing values, the drop-down of
// named values, rebinding, unbinding when the bound component goes, and streaming its binding.
#include "design/PropEditor.h"

#include "platform/core/Filer.h"
#include "platform/controls/Forms.h"

#include <gtest/gtest.h>

// A form with published methods that events may be bound to.
class TMethodsForm : public TForm {
    PLAKORA_CLASS(TMethodsForm, TForm)
public:
    explicit TMethodsForm(TComponent *AOwner) : TForm(AOwner) {}
    // Counts calls so the event test can prove that a label click bound to this method really
    // reaches it.
    void LabelClick(TObject *) { ++Clicks; }
    void AnotherClick(TObject *) {}
    // Takes an extra char reference, so its signature differs from OnClick's; the event test
    // expects it left out of OnClick's list and refused by Commit.
    void KeyPressed(TObject *, char &) {}
    int Clicks = 0;
};

// Publishes the three methods by name in this order; the event test still expects them offered as
// AnotherClick, then LabelClick.
PLAKORA_PUBLISH(TMethodsForm, P)
{
    P.Method("LabelClick", &TMethodsForm::LabelClick);
    P.Method("AnotherClick", &TMethodsForm::AnotherClick);
    P.Method("KeyPressed", &TMethodsForm::KeyPressed);
}

namespace {

// Members are built in declaration order, so Form exists before Label and Editor are created with
// it as their owner; each test gets a fresh fixture.
struct PropEditorTest : ::testing::Test {
    TForm Form{nullptr};
    TLabel *Label = new TLabel(&Form);
    TDCPropEditor *Editor = new TDCPropEditor(&Form);
    // Counts OnChange calls; tests read it to tell an applied change from a refused or unchanged
    // value.
    int Changes = 0;

    // Later expectations read these back: Caption shows Label1, FocusControl lists Editor1 and
    // Form1, streaming finds components by name, and Left starts at 10.
    void SetUp() override
    {
        Form.SetName("Form1");
        Label->SetName("Label1");
        Label->SetParent(&Form);
        Label->SetLeft(10);
        Editor->SetName("Editor1");
        Editor->SetParent(&Form);
        Editor->OnChange = TNotifyEvent(nullptr, [this](TObject *) { ++Changes; });
    }

    // The editor's visible child: the text field or the drop-down.
    TWinControl *Field() const
    {
        // Returns the first visible windowed component the editor owns, or null when none is
        // visible, so the tests rely on only one of the text field and the drop-down being visible
        // at a time.
        for (int I = 0; I < Editor->ComponentCount(); ++I)
            if (auto *C = dynamic_cast<TWinControl *>(Editor->Components(I)); C && C->Visible())
                return C;
        return nullptr;
    }

    // Types Text into the visible field and presses Enter through the message layer.
    void TypeAndEnter(const String &Text)
    {
        Editor->SetEditText(Text);
        // Enter goes to the field through Perform, the same key path a user takes, rather than
        // through a direct Commit call.
        Field()->Perform(WM_KEYDOWN, VK_RETURN);
    }
};

} // namespace

TEST_F(PropEditorTest, ShowsTheValueAndCommitsTypedTextThroughThePropertyTable)
{
    Editor->Bind(Label, "Left");
    EXPECT_EQ(Editor->Text(), "10");
    EXPECT_TRUE(Editor->Values().empty());
    // The text is read as hexadecimal: $20 is 32, so the label's Left becomes 32.
    TypeAndEnter("$20");
    EXPECT_EQ(Label->Left(), 32);
    EXPECT_EQ(Editor->Text(), "32");      // shown as the property reads back
    EXPECT_EQ(Editor->EditText(), "32");
    EXPECT_EQ(Changes, 1);
    TypeAndEnter("32");                   // the same value again is no change
    EXPECT_EQ(Changes, 1);
}

// A caption from a classic project shows as its characters; leaving the field unchanged keeps its
// bytes, typing over it writes UTF-8.
TEST_F(PropEditorTest, AnUnchangedLegacyTextIsNotRewritten)
{
    Label->SetCaption("Caf\xE9");
    Editor->Bind(Label, "Caption");
    // Enter without typing anything: the caption keeps its original bytes and no change is
    // reported.
    Field()->Perform(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(Label->Caption(), "Caf\xE9");
    EXPECT_EQ(Changes, 0);
    TypeAndEnter("Caf\xC3\xA9!");
    EXPECT_EQ(Label->Caption(), "Caf\xC3\xA9!");
}

TEST_F(PropEditorTest, ARejectedTextChangesNothingAndShowsTheOldValueAgain)
{
    struct Case {
        const char *Prop, *Bad;
    };
    // Each case pairs a property with text it must refuse: not a number, a number beyond the int
    // range, an unknown enumeration name, a non-boolean, an unknown colour, a component not on the
    // form, and a set with an unknown member.
    const Case Cases[] = {{"Left", "abc"}, {"Left", "99999999999"}, {"Alignment", "taNowhere"},
                          {"AutoSize", "maybe"}, {"Color", "clNoSuchColour"}, {"FocusControl", "Missing1"},
                          {"Font.Style", "[fsBold,fsWide]"}};
    for (const Case &C : Cases) {
        Editor->Bind(Label, C.Prop);
        // Read through GetPropText, not the editor, so the check covers the label itself as well
        // as the editor's display.
        const String Before = GetPropText(Label, C.Prop);
        EXPECT_EQ(Editor->Text(), Before) << C.Prop;
        EXPECT_FALSE(Editor->Commit(C.Bad)) << C.Prop;
        EXPECT_EQ(GetPropText(Label, C.Prop), Before) << C.Prop;
        // After a refusal the field shows the stored value again, not the bad text.
        EXPECT_EQ(Editor->EditText(), Before) << C.Prop;
        // Setting the text in code reports the refusal.
        EXPECT_THROW(Editor->SetText(C.Bad), Exception) << C.Prop;
        EXPECT_EQ(Editor->Text(), Before) << C.Prop;
    }
    // No refused value, whether committed or set in code, fires OnChange.
    EXPECT_EQ(Changes, 0);
}

TEST_F(PropEditorTest, EnumerationsAndBooleansOfferTheirNamesInADropDown)
{
    Editor->Bind(Label, "Alignment");
    // The drop-down holds these same three names, so index 2 below selects taCenter.
    EXPECT_EQ(Editor->Values(), (std::vector<String>{"taLeftJustify", "taRightJustify", "taCenter"}));
    auto *Combo = dynamic_cast<TComboBox *>(Field());
    ASSERT_NE(Combo, nullptr);
    EXPECT_EQ(Combo->Items()->Count(), 3);
    Combo->SetItemIndex(2);
    Combo->Perform(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(Label->Alignment(), taCenter);
    EXPECT_EQ(Changes, 1);

    // Rebinding to a boolean replaces the list with False and True, and the display uses the
    // listed spelling whatever case was typed.
    Editor->Bind(Label, "Transparent");
    EXPECT_EQ(Editor->Values(), (std::vector<String>{"False", "True"}));
    TypeAndEnter("true");                 // names are matched without case
    EXPECT_TRUE(Label->Transparent());
    EXPECT_EQ(Editor->Text(), "True");

    // Read-only editors choose from the list only, but code may still set a listed value.
    Editor->SetReadOnly(true);
    // SetText is a code path, so read-only does not stop it; False is one of the listed values.
    Editor->SetText("False");
    EXPECT_FALSE(Label->Transparent());
}

TEST_F(PropEditorTest, CursorsAndCharsetsOfferTheirNames)
{
    // PropValueNames needs no editor: it works from a component and a property name, here giving
    // 23 cursor names with crDefault first.
    const std::vector<String> Cursors = PropValueNames(Label, "Cursor");
    ASSERT_EQ(Cursors.size(), 23u);
    EXPECT_EQ(Cursors.front(), "crDefault");
    EXPECT_NE(std::find(Cursors.begin(), Cursors.end(), "crHandPoint"), Cursors.end());
    EXPECT_EQ(PropValueNames(Label, "DragCursor"), Cursors);

    Editor->Bind(Label, "Cursor");
    EXPECT_EQ(Editor->Text(), "crDefault");
    EXPECT_TRUE(Editor->Commit("crHandPoint"));
    EXPECT_EQ(Label->Cursor(), crHandPoint);

    // A dotted path reaches the Charset of the label's Font.
    const std::vector<String> Charsets = PropValueNames(Label, "Font.Charset");
    EXPECT_NE(std::find(Charsets.begin(), Charsets.end(), "DEFAULT_CHARSET"), Charsets.end());
    EXPECT_NE(std::find(Charsets.begin(), Charsets.end(), "OEM_CHARSET"), Charsets.end());
}

TEST_F(PropEditorTest, ColoursReferencesAndRegisteredListsOfferValues)
{
    // The same dotted form reaches the font's colour, whose list holds named colours such as
    // clRed.
    Editor->Bind(Label, "Font.Color");
    const std::vector<String> Colours = Editor->Values();
    EXPECT_NE(std::find(Colours.begin(), Colours.end(), "clRed"), Colours.end());
    EXPECT_TRUE(Editor->Commit("clRed"));
    EXPECT_EQ(Label->Font()->Color(), clRed);

    Editor->Bind(Label, "FocusControl");   // windowed controls of the form: the editor itself
    EXPECT_EQ(Editor->Values(), (std::vector<String>{"Editor1", "Form1"}));
    EXPECT_TRUE(Editor->Commit("Editor1"));
    EXPECT_EQ(Label->FocusControl(), Editor);

    // Registers a value list for TLabel's Hint; the callback ignores the object and always offers
    // a and b.
    RegisterPropValues(TLabel::StaticClass(), "Hint", [](TObject *) { return std::vector<String>{"a", "b"}; });
    Editor->Bind(Label, "Hint");
    EXPECT_EQ(Editor->Values(), (std::vector<String>{"a", "b"}));
    UnregisterPropValues(TLabel::StaticClass(), "Hint");
    // After unregistering, Reload makes the editor read its binding again, and Hint then has no
    // list.
    Editor->Reload();
    EXPECT_TRUE(Editor->Values().empty());
}

TEST_F(PropEditorTest, RebindingShowsTheNewPropertyAndUnboundEditsNothing)
{
    Editor->Bind(Label, "Left");
    // SetPropName keeps the bound label and switches only the property; SetComponent below keeps
    // Caption and switches only the component.
    Editor->SetPropName("Caption");
    EXPECT_EQ(Editor->Text(), "Label1");
    Editor->SetComponent(&Form);
    EXPECT_EQ(Editor->Text(), Form.Caption());

    // An unknown property leaves the editor unbound, with empty text and Commit refused.
    Editor->SetPropName("NoSuchProperty");
    EXPECT_FALSE(Editor->Bound());
    EXPECT_EQ(Editor->Text(), "");
    EXPECT_FALSE(Editor->Commit("x"));
    // A null component with a valid property name is also unbound.
    Editor->SetComponent(nullptr);
    Editor->SetPropName("Caption");
    EXPECT_FALSE(Editor->Commit("x"));
    Editor->SetText("x");                 // nothing bound: nothing to assign, nothing raised
    EXPECT_EQ(Editor->Text(), "");
    EXPECT_EQ(Changes, 0);
}

TEST_F(PropEditorTest, DestroyingTheBoundComponentUnbindsTheEditor)
{
    Editor->Bind(Label, "Font.Name");
    // Once the label is deleted the editor reports no component, so Commit has nothing to write
    // to.
    delete Label;
    EXPECT_EQ(Editor->Component(), nullptr);
    EXPECT_FALSE(Editor->Bound());
    EXPECT_FALSE(Editor->Commit("Arial"));
}

TEST_F(PropEditorTest, TheBindingStreamsWithTheForm)
{
    Editor->Bind(Label, "Left");
    Editor->SetReadOnly(true);
    TMemoryStream S;
    {
        TWriter W(S);
        W.WriteRootComponent(&Form);
    }
    // Rewinds so the reader starts at the beginning of what was written.
    S.SetPosition(0);
    TForm Copy(nullptr);
    {
        TReader R(S);
        R.ReadRootComponent(&Copy);
    }
    auto *E = dynamic_cast<TDCPropEditor *>(Copy.FindComponent("Editor1"));
    ASSERT_NE(E, nullptr);
    // The copied binding resolves by name to the copy's own Label1, not to the original label.
    EXPECT_EQ(E->Component(), Copy.FindComponent("Label1"));
    EXPECT_EQ(E->PropName(), "Left");
    EXPECT_TRUE(E->ReadOnly());
    EXPECT_EQ(E->Text(), "10");
}

TEST_F(PropEditorTest, EnteringTheEditorShowsAValueChangedElsewhere)
{
    Editor->Bind(Label, "Left");
    Label->SetLeft(55);
    EXPECT_EQ(Editor->Text(), "10");      // not watched while nobody looks
    // Focusing the field makes the editor read the property again, updating both the shown text
    // and the edit text.
    Field()->Perform(WM_SETFOCUS);
    EXPECT_EQ(Editor->Text(), "55");
    EXPECT_EQ(Editor->EditText(), "55");
}

TEST(PropEditorEvents, AnEventOffersThePublishedMethodsOfItsSignature)
{
    TMethodsForm Form(nullptr);
    auto *Label = new TLabel(&Form);
    // The editor has no owner and sits on no form, so the methods it offers can only come through
    // the label, whose owner is the TMethodsForm.
    TDCPropEditor Editor(nullptr);
    Editor.Bind(Label, "OnClick");
    EXPECT_EQ(Editor.Values(), (std::vector<String>{"AnotherClick", "LabelClick"}));  // not KeyPressed
    EXPECT_TRUE(Editor.Commit("LabelClick"));
    // Clicking the label runs the bound LabelClick, raising Clicks to 1.
    Label->Click();
    EXPECT_EQ(Form.Clicks, 1);
    // A method of another signature is refused, and the binding stays on LabelClick.
    EXPECT_FALSE(Editor.Commit("KeyPressed"));
    EXPECT_EQ(Editor.Text(), "LabelClick");
}
