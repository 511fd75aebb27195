/*
 * Tests the binary form stream on a test form whose components are set away from their defaults.
 * It covers writing to bytes, reading back into a fresh or an existing root, the optional resource
 * header, conversion to and from text, and writing relative to an ancestor. Most tests take one
 * path: build or fill a form, write it with WriteComponentToStream or WriteComponentRes, then read
 * the bytes with ReadComponentFromStream through ReadInto. Damaged input must raise EReadError,
 * or, when an error callback returns true, be reported while reading goes on. Identical bytes on a
 * second write are the usual proof that nothing was lost.
 */
#include "Fixtures.h"

#include "platform/core/Filer.h"
#include "platform/core/ObjectText.h"
#include "platform/core/Properties.h"

#include <gtest/gtest.h>

namespace {

// Returns the bytes Root writes to a memory stream. With an Ancestor, only what differs from it is
// written, as DescendantWritesOnlyWhatDiffers shows.
std::vector<uint8_t> Write(TComponent *Root, TComponent *Ancestor = nullptr)
{
    TMemoryStream M;
    WriteComponentToStream(M, Root, Ancestor);
    return M.Bytes();
}

// A form with one component of every property kind set away from its defaults.
struct TFilledForm {
    // The root has no owner. C and Other are created with it as their owner and are not deleted
    // here.
    TFxForm Form{nullptr};
    TFxComponent *C;
    // Exists so that C's Buddy can refer to a sibling inside the same form.
    TFxComponent *Other;
    TFilledForm()
    {
        Form.SetName("Form1");
        Form.Caption = "Hello";
        C = new TFxComponent(&Form);
        C->SetName("C1");
        Other = new TFxComponent(&Form);
        Other->SetName("Other");
        C->Left = 10;
        C->Count = 300;
        // Ten billion does not fit in 32 bits, so this checks a 64-bit value.
        C->Big = 10000000000;
        C->Visible = false;
        C->Shape = fsTriangle;
        C->Styles = {fxBold, fxUnderline};
        C->Ratio = 1.5;
        C->Scale = 0.25f;
        C->Price = 12.5;
        C->When = 36526.5;
        // 300 characters, longer than 255.
        C->Caption = String(300, 'x');
        C->Color = 0x345678;
        C->Cursor = -21;
        C->Font()->Color = clRed;
        C->Font()->Style = {fxItalic};
        C->Lines()->SetText("one\ntwo");
        // Add returns the base item type, so a cast is needed to reach the TFxItem fields. The two
        // items set different fields.
        static_cast<TFxItem *>(C->Items()->Add())->Caption = "first";
        static_cast<TFxItem *>(C->Items()->Add())->Width = 70;
        C->SetBuddy(Other);
        // Bound to a method of the form, so reading must find it by name on the destination root.
        C->OnClick = TNotifyEvent(&Form, &TFxForm::ButtonClick);
        // Includes 0 and 255 so both byte extremes pass through the custom data.
        C->Data = {1, 2, 3, 0, 255};
        C->Secret = 42;
    }
};

} // namespace

TEST(FormStream, EveryKindSurvivesWriteAndRead)
{
    TFilledForm Src;
    const std::vector<uint8_t> Bytes = Write(&Src.Form);
    TBytesStream In(Bytes.data(), int64_t(Bytes.size()));
    TFxForm Dest(nullptr);
    // Dest is a fresh form. Everything it ends up with comes from the stream.
    ReadComponentFromStream(In, &Dest);
    EXPECT_EQ(Dest.Name(), "Form1");
    EXPECT_EQ(Dest.Caption, "Hello");
    // Exactly two, C1 and Other, so nothing was added or lost.
    ASSERT_EQ(Dest.ComponentCount(), 2);
    auto *C = dynamic_cast<TFxComponent *>(Dest.FindComponent("C1"));
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->Left, 10);
    EXPECT_EQ(C->Count, 300);
    EXPECT_EQ(C->Big, 10000000000);
    EXPECT_FALSE(C->Visible);
    EXPECT_EQ(C->Shape, fsTriangle);
    EXPECT_EQ(C->Styles, (TFxStyles{fxBold, fxUnderline}));
    EXPECT_EQ(C->Ratio, 1.5);
    EXPECT_EQ(C->Scale, 0.25f);
    EXPECT_EQ(C->Price, 12.5);
    EXPECT_EQ(C->When, 36526.5);
    EXPECT_EQ(C->Caption, String(300, 'x'));
    EXPECT_EQ(C->Color, 0x345678);
    EXPECT_EQ(C->Cursor, -21);
    EXPECT_EQ(C->Font()->Color, clRed);
    EXPECT_EQ(C->Font()->Style, TFxStyles{fxItalic});
    EXPECT_EQ(C->Lines()->CommaText(), "one,two");
    ASSERT_EQ(C->Items()->Count(), 2);
    EXPECT_EQ(static_cast<TFxItem *>(C->Items()->Items(0))->Caption, "first");
    EXPECT_EQ(static_cast<TFxItem *>(C->Items()->Items(1))->Width, 70);
    // Buddy must resolve to the Other read into Dest, not the source's Other.
    EXPECT_EQ(C->Buddy(), Dest.FindComponent("Other"));
    EXPECT_EQ(C->Data, (std::vector<uint8_t>{1, 2, 3, 0, 255}));
    EXPECT_EQ(C->Secret, 42);
    // Calling the read handler raises Dest.Clicks, so OnClick was bound to the new form rather
    // than the source.
    C->OnClick(C);
    EXPECT_EQ(Dest.Clicks, 1);
    // Loaded runs once per component, and csLoading is cleared once reading ends.
    EXPECT_EQ(C->LoadedCalls, 1);
    EXPECT_FALSE(C->ComponentState().Contains(csLoading));
    // Writing what was read gives the same bytes.
    EXPECT_EQ(Write(&Dest), Bytes);
}

namespace {

// Like Write, but with a resource header in front. The resource name is "T" plus the root name, so
// "Form1" gives "TForm1", which the header test expects upper-cased as TFORM1.
std::vector<uint8_t> WriteRes(TComponent *Root, TComponent *Ancestor = nullptr)
{
    TMemoryStream M;
    WriteComponentRes(M, "T" + Root->Name(), Root, Ancestor);
    return M.Bytes();
}

// Reads Bytes into an existing Root. Without OnError a read problem throws. A handler that returns
// true gets the message and reading continues.
void ReadInto(const std::vector<uint8_t> &Bytes, TComponent *Root,
              std::function<bool(TReader &, const String &)> OnError = {})
{
    TBytesStream In(Bytes.data(), int64_t(Bytes.size()));
    ReadComponentFromStream(In, Root, std::move(OnError));
}

} // namespace

TEST(FormStream, ResourceHeaderOnWriteAndOptionalOnRead)
{
    TFilledForm Src;
    const std::vector<uint8_t> Plain = Write(&Src.Form);
    const std::vector<uint8_t> Res = WriteRes(&Src.Form);
    // Twelve header bytes. The four bytes after them hold the body length.
    const std::vector<uint8_t> Header = {0xFF, 0x0A, 0x00, 'T', 'F', 'O', 'R', 'M', '1', 0, 0x30, 0x10};
    ASSERT_EQ(Res.size(), Header.size() + 4 + Plain.size());
    EXPECT_TRUE(std::equal(Header.begin(), Header.end(), Res.begin()));
    // Assembles bytes 12 to 15 low byte first, as a little-endian 32-bit value.
    const uint32_t Length = Res[12] | (Res[13] << 8) | (Res[14] << 16) | (uint32_t(Res[15]) << 24);
    EXPECT_EQ(Length, Plain.size());
    EXPECT_TRUE(std::equal(Plain.begin(), Plain.end(), Res.begin() + 16));
    // Both inputs read back to the same form, so the header is accepted when present and not
    // required when absent.
    for (const auto *Bytes : {&Plain, &Res}) {
        TFxForm Dest(nullptr);
        ReadInto(*Bytes, &Dest);
        EXPECT_EQ(Write(&Dest), Plain);
    }
}

TEST(FormStream, DamagedResourceHeaderIsRefused)
{
    // Compared with a good header, the first ends inside the name, the second has one byte where
    // four length bytes belong, and the third differs at its third byte.
    for (const std::vector<uint8_t> &Bytes : {std::vector<uint8_t>{0xFF, 0x0A, 0x00, 'T', 'X'},
                                              std::vector<uint8_t>{0xFF, 0x0A, 0x00, 'T', 0, 0x30, 0x10, 0},
                                              std::vector<uint8_t>{0xFF, 0x0A, 0x01, 'T', 0, 0x30, 0x10, 0, 0, 0, 0}}) {
        TBytesStream In(Bytes.data(), int64_t(Bytes.size()));
        EXPECT_THROW(SkipResourceHeader(In), EReadError);
    }
}

// Every cut of a valid stream fails cleanly, both read into components and as text.
TEST(FormStream, EveryTruncationRaisesReadError)
{
    TFilledForm Src;
    const std::vector<uint8_t> Full = WriteRes(&Src.Form);
    // Every prefix from empty to one byte short is tried, so the header, each property and the end
    // markers are all cut somewhere.
    for (size_t Size = 0; Size < Full.size(); ++Size) {
        const std::vector<uint8_t> Cut(Full.begin(), Full.begin() + long(Size));
        TFxForm Dest(nullptr);
        EXPECT_THROW(ReadInto(Cut, &Dest), EReadError) << "size " << Size;
        TBytesStream In(Cut.data(), int64_t(Cut.size()));
        TMemoryStream Out;
        // The text converter must fail on the same cuts, not only component reading.
        EXPECT_THROW(ObjectResourceToText(In, Out), EReadError) << "size " << Size;
    }
}

// One malformed case: a label for the test name and the bytes that follow the signature.
struct TMalformed {
    const char *Name;
    std::vector<uint8_t> Body; // after "TPF0"
};

class MalformedStream : public ::testing::TestWithParam<TMalformed> {};

TEST_P(MalformedStream, RaisesReadError)
{
    // Each case gets the signature, so only the body varies. An empty body leaves just the four
    // signature bytes.
    std::vector<uint8_t> Bytes = {'T', 'P', 'F', '0'};
    Bytes.insert(Bytes.end(), GetParam().Body.begin(), GetParam().Body.end());
    TFxForm Dest(nullptr);
    EXPECT_THROW(ReadInto(Bytes, &Dest), EReadError);
    TBytesStream In(Bytes.data(), int64_t(Bytes.size()));
    TMemoryStream Out;
    // The bytes carry no resource header, so the plain binary converter is used here.
    EXPECT_THROW(ObjectBinaryToText(In, Out), EReadError);
}

// Wraps one property's bytes into a complete TFxForm root named F, closed by two zero bytes.
// MalformedCasesStartFromAValidForm shows the wrapper reads cleanly when the property is good.
std::vector<uint8_t> Form(const std::vector<uint8_t> &Property)
{
    std::vector<uint8_t> B = {7, 'T', 'F', 'x', 'F', 'o', 'r', 'm', 1, 'F'};
    for (uint8_t Byte : Property)
        B.push_back(Byte);
    B.push_back(0);
    B.push_back(0);
    return B;
}

// Builds property Width with Depth bytes of 0x01 followed by Depth bytes of 0x00. Nested(5000)
// gives 10,000 such bytes, and the reader must answer them with EReadError.
std::vector<uint8_t> Nested(size_t Depth)
{
    std::vector<uint8_t> P = {5, 'W', 'i', 'd', 't', 'h'};
    P.insert(P.end(), Depth, 0x01);
    P.insert(P.end(), Depth, 0x00);
    return Form(P);
}

// The lambda names each instance after its case, so a failure shows, for example,
// RaisesReadError/HugeLongString.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedStream,
    ::testing::Values(
        TMalformed{"NoSignature", {}},
        TMalformed{"HugeLongString", Form({1, 'P', 0x0C, 0xFF, 0xFF, 0xFF, 0x7F, 'a'})},
        TMalformed{"NegativeLength", Form({1, 'P', 0x0A, 0x00, 0x00, 0x00, 0x80})},
        TMalformed{"HugeWideString", Form({1, 'P', 0x12, 0xFF, 0xFF, 0xFF, 0x3F, 'a', 0})},
        TMalformed{"UnknownTag", Form({1, 'P', 0x40})},
        TMalformed{"ShortNameRunsOut", Form({9, 'P'})},
        TMalformed{"EmptyClassName", {0, 0, 0, 0}},
        TMalformed{"DeepLists", Nested(5000)}),
    [](const auto &Info) { return Info.param.Name; });

TEST(FormStream, UnknownPropertyIsSkippedThenReported)
{
    // Caption, Bogus (a list), Width: the reader steps over Bogus and stays in step.
    const std::vector<uint8_t> Bytes = {
        'T', 'P', 'F', '0', 7, 'T', 'F', 'x', 'F', 'o', 'r', 'm', 1, 'F',
        7, 'C', 'a', 'p', 't', 'i', 'o', 'n', 0x06, 1, 'x',
        5, 'B', 'o', 'g', 'u', 's', 0x01, 0x02, 0x05, 0x06, 1, 'y', 0x00,
        5, 'W', 'i', 'd', 't', 'h', 0x03, 0x2C, 0x01, 0, 0};
    {
        TFxForm Dest(nullptr);
        try {
            ReadInto(Bytes, &Dest);
            // Reached only if the unknown property did not throw.
            FAIL();
        } catch (const EReadError &E) {
            // The message names the property together with its owner, as F.Bogus.
            EXPECT_NE(E.Message().find("F.Bogus"), String::npos) << E.Message();
        }
        // csLoading is cleared even when reading ends in an exception.
        EXPECT_FALSE(Dest.ComponentState().Contains(csLoading));
    }
    TFxForm Dest(nullptr);
    std::vector<String> Reports;
    // Records each message and returns true, so reading goes on past the error.
    ReadInto(Bytes, &Dest, [&](TReader &, const String &M) {
        Reports.push_back(M);
        return true;
    });
    // Caption, before Bogus, and Width, after it, both arrive, so the skip consumed exactly the
    // list and nothing more.
    EXPECT_EQ(Dest.Caption, "x");
    EXPECT_EQ(Dest.Width, 300);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0], "Error reading F.Bogus: property does not exist");
}

TEST(FormStream, ValueOfTheWrongKindOrRangeIsReported)
{
    // Width = 'text', then Caption; and a child whose Shape names no value.
    TFxForm Src(nullptr);
    Src.SetName("F");
    auto *C = new TFxComponent(&Src);
    C->SetName("C");
    C->Left = 1;
    TMemoryStream M;
    WriteComponentToStream(M, &Src);
    // Four values fail: Width gets text, Shape names no value, Styles includes fxWide, and Count
    // is out of range. Caption and Left are good values among them.
    String Text = "object F: TFxForm\n  Width = 'text'\n  Caption = 'ok'\n  object C: TFxComponent\n"
                  "    Shape = fsHexagon\n    Styles = [fxBold, fxWide]\n    Count = 10000000000\n"
                  "    Left = 5\n  end\nend\n";
    TBytesStream TextIn(Text.data(), int64_t(Text.size()));
    TMemoryStream Binary;
    ObjectTextToBinary(TextIn, Binary);
    TFxForm Dest(nullptr);
    int Reports = 0;
    // The comma expression counts the report and then returns true.
    ReadInto(Binary.Bytes(), &Dest, [&](TReader &, const String &) { return ++Reports, true; });
    EXPECT_EQ(Reports, 4);
    EXPECT_EQ(Dest.Caption, "ok");
    auto *Read = dynamic_cast<TFxComponent *>(Dest.FindComponent("C"));
    ASSERT_NE(Read, nullptr);
    // Shape keeps the value the new component already had, since the bad value sets nothing.
    EXPECT_EQ(Read->Shape, fsCircle);
    // The out-of-range number is dropped rather than cut down to fit, so Count stays 0.
    EXPECT_EQ(Read->Count, 0);
    EXPECT_EQ(Read->Left, 5);
}

TEST(FormStream, UnknownClassAndUnresolvedReferenceAndMethod)
{
    // X has an unknown class. C names a component and a method the form lacks.
    const String Text = "object F: TFxForm\n  object X: TNoSuchClass\n    Left = 1\n  end\n"
                        "  object C: TFxComponent\n    Buddy = Missing\n    OnClick = NoMethod\n  end\nend\n";
    TBytesStream TextIn(Text.data(), int64_t(Text.size()));
    TMemoryStream Binary;
    ObjectTextToBinary(TextIn, Binary);
    {
        TFxForm Dest(nullptr);
        // Without a handler, the unknown class throws EClassNotFound, not EReadError.
        EXPECT_THROW(ReadInto(Binary.Bytes(), &Dest), EClassNotFound);
    }
    TFxForm Dest(nullptr);
    std::vector<String> Reports;
    ReadInto(Binary.Bytes(), &Dest, [&](TReader &, const String &M) {
        Reports.push_back(M);
        return true;
    });
    // X is dropped, so C is the only component owned.
    EXPECT_EQ(Dest.ComponentCount(), 1);
    // The reference report comes last although Buddy precedes OnClick in the text, so references
    // are resolved after the rest of the read.
    EXPECT_EQ(Reports, (std::vector<String>{"Class TNoSuchClass not found", "Method NoMethod not found for property C.OnClick",
                                            "Unresolved reference to Missing in property C.Buddy"}));
}

TEST(FormStream, DescendantWritesOnlyWhatDiffers)
{
    // The ancestor: a form as designed, with one component.
    TFxForm Ancestor(nullptr);
    Ancestor.SetName("Form1");
    Ancestor.Caption = "Designed";
    auto *A1 = new TFxComponent(&Ancestor);
    A1->SetName("Keep");
    A1->Left = 5;
    auto *A2 = new TFxComponent(&Ancestor);
    A2->SetName("Change");
    A2->Left = 5;
    // The descendant: same caption, one component unchanged, one changed, one new before them.
    TFxForm Form(nullptr);
    Form.SetName("Form1");
    Form.Caption = "Designed";
    auto *New = new TFxComponent(&Form);
    New->SetName("Added");
    auto *D1 = new TFxComponent(&Form);
    D1->SetName("Keep");
    D1->Left = 5;
    auto *D2 = new TFxComponent(&Form);
    D2->SetName("Change");
    D2->Left = 5;
    D2->Caption = "new";
    // Count 0 equals the ancestor's value, so Count is not written for Change.
    D2->Count = 0;
    TMemoryStream M;
    // Each component is compared with the ancestor's component of the same name.
    WriteComponentToStream(M, &Form, &Ancestor);
    TMemoryStream Text;
    // Writing left the position at the end, so the stream is rewound before converting.
    M.SetPosition(0);
    ObjectBinaryToText(M, Text);
    // Keep is absent because nothing differs. Added has no counterpart, so it is written in full,
    // with [0] giving its place ahead of the inherited components. Change lists only Caption.
    EXPECT_EQ(String(Text.Bytes().begin(), Text.Bytes().end()),
              "inherited Form1: TFxForm\n"
              "  object Added: TFxComponent [0]\n"
              "    Left = 0\n"
              "    Font.Name = 'Arial'\n"
              "  end\n"
              "  inherited Change: TFxComponent\n"
              "    Caption = 'new'\n"
              "  end\n"
              "end\n");
    // Reading it over a copy of the ancestor gives the descendant back.
    TFxForm Copy(nullptr);
    // Copy gets the ancestor's caption and components but no name. The stream supplies Form1.
    Copy.Caption = "Designed";
    for (const char *Name : {"Keep", "Change"}) {
        auto *C = new TFxComponent(&Copy);
        C->SetName(Name);
        C->Left = 5;
    }
    ReadInto(M.Bytes(), &Copy);
    ASSERT_EQ(Copy.ComponentCount(), 3);
    // Added lands at index 0, as its [0] asks.
    EXPECT_EQ(Copy.Components(0)->Name(), "Added");
    EXPECT_EQ(static_cast<TFxComponent *>(Copy.FindComponent("Change"))->Caption, "new");
    // Equal bytes show that the descendant was rebuilt completely.
    EXPECT_EQ(Write(&Copy), Write(&Form));
}

TEST(FormStream, ReadsIntoAnExistingRootKeepingItsIdentity)
{
    TFilledForm Src;
    const std::vector<uint8_t> Bytes = WriteRes(&Src.Form);
    TFxForm Banner(nullptr);
    Banner.SetName("Form1");
    // Children read into this root take on its designing state.
    Banner.SetDesigning(true);
    ReadInto(Bytes, &Banner);
    EXPECT_EQ(Banner.Caption, "Hello");
    EXPECT_EQ(Banner.ComponentCount(), 2);
    // The first component carries csDesigning from Banner, so the existing root object is reused
    // rather than replaced.
    EXPECT_TRUE(Banner.Components(0)->ComponentState().Contains(csDesigning));
}

TEST(FormStream, NewRootFromRegisteredClass)
{
    TFilledForm Src;
    const std::vector<uint8_t> Bytes = Write(&Src.Form);
    TBytesStream In(Bytes.data(), int64_t(Bytes.size()));
    // With no root given, the reader creates one from the class name in the stream. The caller
    // owns it, hence the unique_ptr.
    std::unique_ptr<TComponent> Root(ReadComponentFromStream(In));
    ASSERT_TRUE(Root->Is<TFxForm>());
    EXPECT_EQ(Root->Name(), "Form1");
    EXPECT_EQ(Write(Root.get()), Bytes);
}

// The malformed cases above differ from this valid stream only in their property.
TEST(FormStream, MalformedCasesStartFromAValidForm)
{
    std::vector<uint8_t> Bytes = {'T', 'P', 'F', '0'};
    for (uint8_t B : Form({5, 'W', 'i', 'd', 't', 'h', 0x02, 0x07}))
        Bytes.push_back(B);
    TFxForm Dest(nullptr);
    ReadInto(Bytes, &Dest);
    // The property value arrives and the wrapper's name F is read.
    EXPECT_EQ(Dest.Width, 7);
    EXPECT_EQ(Dest.Name(), "F");
}

// Named values are streamed by name, others as numbers; both read back.
TEST(FormStream, NamedIntegerValuesAsIdents)
{
    TFxForm Form(nullptr);
    Form.SetName("F");
    auto *A = new TFxComponent(&Form);
    A->SetName("A");
    A->Cursor = -21;
    A->Color = clInfoBk;
    auto *B = new TFxComponent(&Form);
    B->SetName("B");
    B->Cursor = 7;
    TMemoryStream M;
    WriteComponentToStream(M, &Form);
    M.SetPosition(0);
    TMemoryStream Text;
    ObjectBinaryToText(M, Text);
    const String T(Text.Bytes().begin(), Text.Bytes().end());
    // Both of A's values are written by name. -21 becomes crHandPoint.
    EXPECT_NE(T.find("    Color = clInfoBk\n    Cursor = crHandPoint\n"), String::npos) << T;
    // 7 has no name, so it stays a number.
    EXPECT_NE(T.find("    Cursor = 7\n"), String::npos) << T;
    TFxForm Back(nullptr);
    ReadInto(M.Bytes(), &Back);
    EXPECT_EQ(static_cast<TFxComponent *>(Back.FindComponent("A"))->Cursor, -21);
    EXPECT_EQ(static_cast<TFxComponent *>(Back.FindComponent("A"))->Color, clInfoBk);
    EXPECT_EQ(static_cast<TFxComponent *>(Back.FindComponent("B"))->Cursor, 7);
}

TEST(FormStream, CustomDataTheOwnerRefusesIsReported)
{
    // TFxComponent's own reader rejects the hex data {EE01} with "Bad data".
    const String Text = "object F: TFxForm\n  object C: TFxComponent\n    Data = {EE01}\n    Left = 3\n  end\nend\n";
    TBytesStream TextIn(Text.data(), int64_t(Text.size()));
    TMemoryStream Binary;
    ObjectTextToBinary(TextIn, Binary);
    {
        TFxForm Dest(nullptr);
        try {
            ReadInto(Binary.Bytes(), &Dest);
            FAIL();
        } catch (const EReadError &E) {
            EXPECT_NE(E.Message().find("Error reading C.Data: Bad data"), String::npos) << E.Message();
        }
    }
    TFxForm Dest(nullptr);
    int Reports = 0;
    ReadInto(Binary.Bytes(), &Dest, [&](TReader &, const String &) { return ++Reports, true; });
    EXPECT_EQ(Reports, 1);
    // Left, which follows Data, is still read once the error is reported.
    EXPECT_EQ(static_cast<TFxComponent *>(Dest.FindComponent("C"))->Left, 3);
}

// Copy and paste: one component written alone, read back into the form under a new name.
TEST(FormStream, ComponentAloneAndPastedUnderANewName)
{
    TFilledForm Src;
    TMemoryStream M;
    TWriter Writer(M);
    // Writes C alone, with the form as its root, so that Buddy and OnClick refer by name into the
    // form.
    Writer.WriteComponentAlone(Src.C, &Src.Form);
    M.SetPosition(0);
    TReader Reader(M);
    // Renames before the name is set. The suffix avoids a clash with C1, which is still in the
    // form.
    Reader.OnSetName = [](TReader &, TComponent *, String &Name) { Name += "_1"; };
    TComponent *Pasted = Reader.ReadComponentInto(&Src.Form, nullptr);
    ASSERT_NE(Pasted, nullptr);
    EXPECT_EQ(Pasted->Name(), "C1_1");
    EXPECT_EQ(Pasted->Owner(), &Src.Form);
    auto *P = static_cast<TFxComponent *>(Pasted);
    // Buddy resolves against the existing form to the original Other.
    EXPECT_EQ(P->Buddy(), Src.Other);
    EXPECT_EQ(P->Caption, Src.C->Caption);
    EXPECT_EQ(P->LoadedCalls, 1);
    P->OnClick(P);
    // The pasted handler is bound to the existing form.
    EXPECT_EQ(Src.Form.Clicks, 1);
}
