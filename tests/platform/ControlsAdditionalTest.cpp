// Images, shapes, bitmap buttons and speed buttons: form streams (binary and text), picture data
// kept exactly and refused when damaged, pixels of their classic faces, and button behaviour.
#include "platform/controls/Buttons.h"
#include "platform/graphics/Canvas.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/core/Filer.h"
#include "platform/controls/Forms.h"
#include "platform/core/ObjectText.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <functional>

namespace {

// Writes Form, optionally through the text form and back, and reads it into a new form.
std::unique_ptr<TForm> RoundTrip(TForm &Form, bool ThroughText)
{
    // Binary holds the component stream; with ThroughText it is turned into text and compiled
    // back, exercising both converters, otherwise its bytes are copied as they are.
    TMemoryStream Binary;
    WriteComponentToStream(Binary, &Form);
    Binary.SetPosition(0);
    TMemoryStream Source;
    if (ThroughText) {
        TMemoryStream Text;
        ObjectBinaryToText(Binary, Text);
        Text.SetPosition(0);
        ObjectTextToBinary(Text, Source);
    } else {
        // Copies all Size() bytes from the start of the buffer, whatever Binary's position.
        Source.WriteBuffer(Binary.Memory(), Binary.Size());
    }
    Source.SetPosition(0);
    // The new form has no owner; the returned pointer owns it, and reading the stream into it
    // fills it with the streamed components.
    auto Back = std::make_unique<TForm>(nullptr);
    ReadComponentFromStream(Source, Back.get());
    return Back;
}

String FormText(TForm &Form)
{
    TMemoryStream Binary, Text;
    WriteComponentToStream(Binary, &Form);
    Binary.SetPosition(0);
    ObjectBinaryToText(Binary, Text);
    // The String takes exactly Size() bytes, with no reliance on a terminating zero.
    return String(reinterpret_cast<const char *>(Text.Memory()), size_t(Text.Size()));
}

// Every published value of A and B alike, sub-objects included.
void ExpectSameProperties(TPersistent *A, TPersistent *B, const String &Path)
{
    // Walks A's published properties and reads the same names from B; object properties recurse
    // with the path extended, e.g. "Shape1.Pen.Color".
    for (const TPropInfo &P : A->ClassInfo().Properties) {
        if (P.Kind == pkEvent)
            continue;
        if (P.Kind == pkClass) {
            auto *SubA = dynamic_cast<TPersistent *>(P.GetObject(A));
            auto *SubB = dynamic_cast<TPersistent *>(P.GetObject(B));
            // If either side's sub-object is null the property is passed over without a failure.
            if (SubA && SubB)
                ExpectSameProperties(SubA, SubB, Path + P.Name + ".");
            continue;
        }
        EXPECT_EQ(GetPropText(A, P.Name), GetPropText(B, P.Name)) << Path << P.Name;
    }
}

void ExpectSamePixels(TGraphic *A, TGraphic *B, const String &What)
{
    // ASSERT failures return from this helper only; the calling test goes on.
    ASSERT_TRUE(A && B) << What;
    // Each graphic is drawn at its own size onto a bitmap, so graphics of different classes, a
    // bitmap and a PNG say, are compared by the colours they draw.
    auto Pixels = [](TGraphic *G, TBitmap &Out) {
        Out.SetSize(G->Width(), G->Height());
        Out.Canvas()->Draw(0, 0, G);
    };
    TBitmap PA, PB;
    Pixels(A, PA);
    Pixels(B, PB);
    ASSERT_EQ(PA.Width(), PB.Width()) << What;
    ASSERT_EQ(PA.Height(), PB.Height()) << What;
    for (int Y = 0; Y < PA.Height(); ++Y)
        for (int X = 0; X < PA.Width(); ++X)
            ASSERT_EQ(PA.PixelColor(X, Y), PB.PixelColor(X, Y)) << What << " at " << X << "," << Y;
}

// A small picture whose every pixel differs from its neighbours.
void Pattern(TBitmap &B, int W, int H)
{
    // 24-bit so each colour is stored directly, without a palette.
    B.SetPixelFormat(pf24bit);
    B.SetSize(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            B.SetPixelColor(X, Y, RGB(X * 40, Y * 60, (X + Y) * 20));
}

template <class T>
T *Add(TForm &F, const char *Name)
{
    // The form is passed as owner and set as parent; the pointer is returned without being deleted
    // here.
    auto *C = new T(&F);
    C->SetName(Name);
    C->SetParent(&F);
    return C;
}

} // namespace

TEST(ControlsAdditional, EveryNewControlRoundTripsThroughBinaryAndTextForms)
{
    // The same form is built twice: once checked through the binary stream only, once through the
    // text form and back.
    for (const bool ThroughText : {false, true}) {
        TForm F(nullptr);
        F.SetName("BannerForm");
        TBitmap Strip;
        Pattern(Strip, 8, 4);

        auto *Image = Add<TImage>(F, "Image1");
        TPngImage Png;
        Png.Assign(&Strip);
        // The image gets a PNG made from Strip with every display flag set, so each flag must be
        // written and read.
        Image->Picture()->SetGraphic(&Png);
        Image->SetStretch(true);
        Image->SetCenter(true);
        Image->SetProportional(true);
        Image->SetTransparent(true);

        auto *Shape = Add<TShape>(F, "Shape1");
        Shape->SetShape(stRoundSquare);
        Shape->Pen()->SetColor(clRed);
        Shape->Pen()->SetWidth(3);
        Shape->Brush()->SetColor(clNavy);
        Shape->Brush()->SetStyle(bsCross);

        auto *Ok = Add<TBitBtn>(F, "BitBtn1");
        Ok->SetKind(bkOK);
        Ok->SetCaption("Go");
        Ok->SetModalResult(mrNone);
        Ok->SetLayout(blGlyphTop);
        Ok->SetMargin(2);

        auto *Custom = Add<TBitBtn>(F, "BitBtn2");
        Custom->SetGlyph(&Strip);
        Custom->SetNumGlyphs(2);
        Custom->SetSpacing(-1);

        auto *Speed = Add<TSpeedButton>(F, "SpeedButton1");
        Speed->SetGroupIndex(3);
        Speed->SetAllowAllUp(true);
        Speed->SetDown(true);
        Speed->SetFlat(true);
        Speed->SetCaption("B");
        Speed->SetLayout(blGlyphRight);
        Speed->SetGlyph(&Strip);

        std::unique_ptr<TForm> Back = RoundTrip(F, ThroughText);
        // Every original component must exist by name in the copy, be of the same class and have
        // every published value equal.
        for (int I = 0; I < F.ComponentCount(); ++I) {
            TComponent *A = F.Components(I);
            TComponent *B = Back->FindComponent(A->Name());
            ASSERT_NE(B, nullptr) << A->Name();
            ASSERT_EQ(A->ClassName(), B->ClassName());
            ExpectSameProperties(A, B, A->Name() + ".");
        }
        auto *Image2 = static_cast<TImage *>(Back->FindComponent("Image1"));
        ASSERT_TRUE(dynamic_cast<TPngImage *>(Image2->Picture()->Graphic()));
        EXPECT_TRUE(Image2->Picture()->Graphic()->Transparent());
        TPngImage Opaque; // the pixels without the transparent colour left out
        Opaque.Assign(Image2->Picture()->Graphic());
        ExpectSamePixels(&Strip, &Opaque, "picture");
        auto *Ok2 = static_cast<TBitBtn *>(Back->FindComponent("BitBtn1"));
        EXPECT_EQ(Ok2->Caption(), "Go");            // read before the kind, kept
        EXPECT_EQ(Ok2->ModalResult(), mrNone);      // stored because it differs from the kind's
        EXPECT_FALSE(Ok2->Glyph()->Empty());        // the kind's glyph, not stored
        // Glyphs set from Strip must read back with the same pixels on both button types.
        ExpectSamePixels(&Strip, static_cast<TBitBtn *>(Back->FindComponent("BitBtn2"))->Glyph(), "glyph");
        ExpectSamePixels(&Strip, static_cast<TSpeedButton *>(Back->FindComponent("SpeedButton1"))->Glyph(),
                         "speed glyph");
    }
}

TEST(ControlsAdditional, FreshControlsStoreNothingButTheirPlace)
{
    TForm F(nullptr);
    F.SetName("F");
    auto *Ok = Add<TBitBtn>(F, "Ok");
    Ok->SetKind(bkOK);
    Add<TImage>(F, "Image");
    Add<TShape>(F, "Shape");
    Add<TSpeedButton>(F, "Speed");
    const String Form = FormText(F);
    // Text keeps what follows the first "object Image", so the checks below also require the Ok
    // button's lines to come after that point.
    const String Text = Form.substr(Form.find("object Image"));
    // The kind brings caption, modal result, role and glyph; only the role is written as it is.
    EXPECT_NE(Text.find("Kind = bkOK"), String::npos) << Text;
    EXPECT_NE(Text.find("Default = True"), String::npos) << Text;
    // None of these words may appear: default controls must write no picture, pen, brush, shape,
    // glyph or down state.
    for (const char *Absent : {"Caption", "ModalResult", "Glyph", "Picture", "Pen", "Brush", "Shape =", "Down"})
        EXPECT_EQ(Text.find(Absent), String::npos) << Absent << " in\n" << Text;
    // After a round trip through text, the kind alone must restore caption "OK", mrOk and Default.
    std::unique_ptr<TForm> Back = RoundTrip(F, true);
    auto *Ok2 = static_cast<TBitBtn *>(Back->FindComponent("Ok"));
    EXPECT_EQ(Ok2->Caption(), "OK");
    EXPECT_EQ(Ok2->ModalResult(), mrOk);
    EXPECT_TRUE(Ok2->Default());
}

TEST(ControlsAdditional, PicturesInAFormStreamReadBackPixelIdentical)
{
    TBitmap Source;
    Pattern(Source, 7, 5);
    // A JPEG read from its bytes must be written back as those bytes, not compressed again.
    TMemoryStream JpegBytes;
    {
        // Encoded once inside the block, so JpegBytes holds one fixed compressed form that every
        // load reads.
        TJPEGImage Encoder;
        Encoder.Assign(&Source);
        Encoder.SaveToStream(JpegBytes);
    }
    TBitmap Palette8;
    Pattern(Palette8, 7, 5);
    // The same pattern, reduced to an 8-bit palette.
    Palette8.SetPixelFormat(pf8bit);
    struct Case {
        const char *Name;
        std::function<std::unique_ptr<TGraphic>()> Make;
    };
    const Case Cases[] = {
        {"bmp 24", [&] { auto G = std::make_unique<TBitmap>(); G->Assign(&Source); return G; }},
        {"bmp 8", [&] { auto G = std::make_unique<TBitmap>(); G->Assign(&Palette8); return G; }},
        {"png", [&] { auto G = std::make_unique<TPngImage>(); G->Assign(&Source); return G; }},
        {"jpeg", [&] {
             auto G = std::make_unique<TJPEGImage>();
             // Rewound on every call, since each load reads the stream to its end.
             JpegBytes.SetPosition(0);
             G->LoadFromStream(JpegBytes);
             return G;
         }},
    };
    for (const Case &C : Cases) {
        // Original is declared before the forms in the loop body, so it outlives every form
        // showing it.
        std::unique_ptr<TGraphic> Original = C.Make();
        TForm F(nullptr);
        auto *Image = Add<TImage>(F, "Image1");
        Image->Picture()->SetGraphic(Original.get());
        // Twice through the stream: a lossy format must not drift.
        std::unique_ptr<TForm> Once = RoundTrip(F, false);
        // The second pass writes the form read in the first and goes through text; the graphic's
        // class must survive and its pixels match the original.
        std::unique_ptr<TForm> Twice = RoundTrip(*Once, true);
        TGraphic *Back = static_cast<TImage *>(Twice->FindComponent("Image1"))->Picture()->Graphic();
        ASSERT_NE(Back, nullptr) << C.Name;
        EXPECT_EQ(Back->ClassName(), Original->ClassName()) << C.Name;
        ExpectSamePixels(Original.get(), Back, C.Name);
    }
}

TEST(ControlsAdditional, DamagedPictureDataIsRefusedWithAClearError)
{
    struct Case {
        const char *Data;     // hex of Picture.Data
        const char *Message;  // part of the error
    };
    const Case Cases[] = {
        {"0454466F6F0102", "Unknown picture class TFoo"},
        {"09544269746D", "Image1.Picture.Data"},                       // the name runs past the data
        {"0754426974""6D6170FFFFFF7F424D", "stored size out of range"}, // a bitmap size past the data
        {"0954506E67496D616765DEADBEEF", "Invalid PNG image"},
    };
    for (const Case &C : Cases) {
        // Each hex case becomes Image1's Picture.Data in a text form, compiled to binary and read;
        // the reader must throw EReadError naming both the case's text and the property path.
        const String Text = String("object F: TForm\n  object Image1: TImage\n    Picture.Data = {") + C.Data +
                            "}\n  end\nend\n";
        TBytesStream TextIn(Text.data(), int64_t(Text.size()));
        TMemoryStream Binary;
        ObjectTextToBinary(TextIn, Binary);
        Binary.SetPosition(0);
        TForm F(nullptr);
        // Other exception types are not caught here; gtest reports them as a failure.
        try {
            ReadComponentFromStream(Binary, &F);
            ADD_FAILURE() << C.Data << " was accepted";
        } catch (const EReadError &E) {
            EXPECT_NE(E.Message().find(C.Message), String::npos) << C.Data << ": " << E.Message();
            EXPECT_NE(E.Message().find("Image1.Picture.Data"), String::npos) << E.Message();
        }
    }
}

TEST(ControlsAdditional, ShapesDrawTheirFigureInsideThePenWithTheBrush)
{
    struct Case {
        TShapeType Shape;
        TPoint Corner;      // expected to show the form's colour for round figures
        bool CornerFilled;
        TPoint Side;        // at the control's left edge, middle height
        bool SideDrawn;
    };
    // The shape fills a 40x20 control. Square and circle take the shorter side, 20, centred from
    // x=10: (10,0) lies inside the square but outside the circle, and (5,10) lies left of the
    // circle. The centre (20,10) shows the blue brush for every shape.
    const Case Cases[] = {
        {stRectangle, {0, 0}, true, {0, 10}, true},
        {stSquare, {10, 0}, true, {0, 10}, false},     // a 20x20 square centred in 40x20
        {stEllipse, {0, 0}, false, {0, 10}, true},
        {stCircle, {10, 0}, false, {5, 10}, false},
        {stRoundRect, {0, 0}, false, {0, 10}, true},
    };
    for (const Case &C : Cases) {
        TForm F(nullptr);
        F.SetClientSize(40, 20);
        F.SetColor(clWhite);
        auto *S = Add<TShape>(F, "Shape1");
        S->SetBounds(0, 0, 40, 20);
        S->SetShape(C.Shape);
        S->Pen()->SetColor(clRed);
        S->Brush()->SetColor(clBlue);
        F.Show();
        TBitmap Image;
        F.GetFormImage(Image);
        // Cast to int so failures print the shape number.
        const int Shape = int(C.Shape);
        EXPECT_EQ(Image.PixelColor(20, 10), clBlue) << Shape;
        // Compared with the form's white rather than a set colour, since a filled corner may hold
        // pen or brush.
        EXPECT_EQ(Image.PixelColor(C.Corner.X, C.Corner.Y) != clWhite, C.CornerFilled) << Shape;
        EXPECT_EQ(Image.PixelColor(C.Side.X, C.Side.Y) == clRed, C.SideDrawn) << Shape;
    }
}

TEST(ControlsAdditional, ImagePlacesItsPictureAsStretchCenterAndProportionalSay)
{
    TImage I(nullptr);
    I.SetBounds(0, 0, 100, 50);
    TBitmap B(20, 10);
    I.Picture()->SetGraphic(&B);
    struct Case {
        bool Stretch, Center, Proportional;
        TRect Expected;
    };
    // The 20x10 picture in a 100x50 image: centred it sits at ((100-20)/2, (50-10)/2) = (40,20);
    // stretched it fills 100x50, the same 2:1 ratio, so Proportional changes nothing.
    const Case Cases[] = {
        {false, false, false, Bounds(0, 0, 20, 10)},
        {false, true, false, Bounds(40, 20, 20, 10)},
        {true, false, false, Bounds(0, 0, 100, 50)},
        {true, false, true, Bounds(0, 0, 100, 50)},   // same ratio
        {true, true, true, Bounds(0, 0, 100, 50)},
        {false, true, true, Bounds(40, 20, 20, 10)}, // fits: not enlarged without Stretch
    };
    for (const Case &C : Cases) {
        I.SetStretch(C.Stretch);
        I.SetCenter(C.Center);
        I.SetProportional(C.Proportional);
        EXPECT_EQ(I.DestRect(), C.Expected) << C.Stretch << C.Center << C.Proportional;
    }
    // 10x100 is taller than the 50-pixel height: scaled by 50/100 to 5x50 and centred at (100-5)/2
    // = 47.5, kept as 47.
    TBitmap Tall(10, 100);
    I.Picture()->SetGraphic(&Tall);
    I.SetStretch(false);
    EXPECT_EQ(I.DestRect(), Bounds(47, 0, 5, 50)); // too big: scaled down keeping the ratio, centred
    // AutoSize makes the control take the picture's 10x100 size.
    I.SetAutoSize(true);
    EXPECT_EQ(I.Width(), 10);
    EXPECT_EQ(I.Height(), 100);
}

TEST(ControlsAdditional, ATransparentImageLeavesItsKeyColourUndrawn)
{
    TForm F(nullptr);
    F.SetClientSize(10, 10);
    F.SetColor(clWhite);
    TBitmap B(10, 10);
    // Mostly lime with one red pixel; with Transparent set, (1,1) must show the form's white, so
    // lime is left undrawn, while the red pixel is drawn.
    B.Canvas()->Brush()->SetColor(clLime);
    B.Canvas()->FillRect(Bounds(0, 0, 10, 10));
    B.SetPixelColor(5, 5, clRed);
    auto *I = Add<TImage>(F, "Image1");
    I->Picture()->SetGraphic(&B);
    I->SetTransparent(true);
    F.Show();
    TBitmap Shot;
    F.GetFormImage(Shot);
    EXPECT_EQ(Shot.PixelColor(1, 1), clWhite);
    EXPECT_EQ(Shot.PixelColor(5, 5), clRed);
}

TEST(ControlsAdditional, APngWithAlphaIsBlendedOverTheForm)
{
    // Saved as PNG bytes through Qt: pixel 0 opaque red, pixel 1 fully transparent, so only alpha
    // decides what shows there.
    QImage Source(2, 1, QImage::Format_ARGB32);
    Source.setPixel(0, 0, qRgba(255, 0, 0, 255));
    Source.setPixel(1, 0, qRgba(0, 0, 255, 0));
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(Source.save(&Buffer, "PNG"));
    TBytesStream In(Bytes.constData(), Bytes.size());
    TPngImage Png;
    Png.LoadFromStream(In);
    TForm F(nullptr);
    F.SetClientSize(4, 2);
    F.SetColor(clWhite);
    auto *I = Add<TImage>(F, "Image1");
    I->Picture()->SetGraphic(&Png);
    // The form is streamed before showing, so the alpha must survive the form stream as well as
    // the drawing.
    std::unique_ptr<TForm> Back = RoundTrip(F, false);
    Back->SetClientSize(4, 2);
    Back->Show();
    TBitmap Shot;
    Back->GetFormImage(Shot);
    EXPECT_EQ(Shot.PixelColor(0, 0), clRed);
    EXPECT_EQ(Shot.PixelColor(1, 0), clWhite); // transparent pixel: the form shows
}

TEST(ControlsAdditional, BitBtnDrawsItsKindGlyphAndAnEmbossedOneWhenDisabled)
{
    TForm F(nullptr);
    F.SetClientSize(80, 30);
    auto *B = Add<TBitBtn>(F, "Ok");
    B->SetBounds(0, 0, 75, 25);
    B->SetKind(bkOK);
    F.Show();
    // Counts pixels of Colour inside the 75x25 button and puts the smallest x among them in
    // FirstX, or -1 when there is none.
    auto Count = [&](TColor Colour, int &FirstX) {
        TBitmap Shot;
        F.GetFormImage(Shot);
        int N = 0;
        FirstX = -1;
        for (int Y = 0; Y < 25; ++Y)
            for (int X = 0; X < 75; ++X)
                if (Shot.PixelColor(X, Y) == Colour) {
                    ++N;
                    FirstX = FirstX < 0 ? X : std::min(FirstX, X);
                }
        return N;
    };
    int GreenX = 0, ShadowX = 0;
    // This green is taken as the OK glyph's; its first column must lie past x=3 and before 37,
    // about half of 75, so left of the caption.
    EXPECT_GT(Count(RGB(0, 128, 0), GreenX), 10);
    EXPECT_GT(GreenX, 3);            // inside the frame
    EXPECT_LT(GreenX, 37);           // left of the middle, before the caption
    // Disabled, the glyph must lose all its green and show more than 10 pixels of the button
    // shadow colour.
    B->SetEnabled(false);
    int None = 0;
    EXPECT_EQ(Count(RGB(0, 128, 0), None), 0);
    EXPECT_GT(Count(ColorToRGB(clBtnShadow), ShadowX), 10);
    // The kind's look: a glyph of one's own makes the button custom.
    TBitmap Own(4, 4);
    B->SetGlyph(&Own);
    EXPECT_EQ(B->Kind(), bkCustom);
    EXPECT_EQ(B->Caption(), "OK");
}

TEST(ControlsAdditional, SpeedButtonsOfAGroupStayDownOneAtATime)
{
    TForm F(nullptr);
    TSpeedButton *B[3];
    int Clicks = 0;
    for (int I = 0; I < 3; ++I) {
        B[I] = Add<TSpeedButton>(F, ("S" + std::to_string(I)).c_str());
        B[I]->SetBounds(I * 30, 0, 25, 25);
        B[I]->SetGroupIndex(1);
        B[I]->OnClick = TNotifyEvent(nullptr, [&](TObject *) { ++Clicks; });
    }
    F.Show();
    // Presses at (5,5) and releases at (X,5); with X = 40 the release falls outside the
    // 25-pixel-wide button.
    auto Click = [](TSpeedButton *S, int X = 5) {
        S->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
        S->Perform(WM_LBUTTONUP, 0, MakeLParam(X, 5));
    };
    Click(B[0]);
    EXPECT_TRUE(B[0]->Down());
    Click(B[1]);
    EXPECT_FALSE(B[0]->Down());
    EXPECT_TRUE(B[1]->Down());
    Click(B[1]);                      // without AllowAllUp the down button stays down
    EXPECT_TRUE(B[1]->Down());
    // Three releases inside a button give three clicks, counting the one on the button already
    // down.
    EXPECT_EQ(Clicks, 3);
    Click(B[2], 40);                  // released outside: nothing
    EXPECT_FALSE(B[2]->Down());
    EXPECT_EQ(Clicks, 3);
    B[2]->SetAllowAllUp(true);        // shared with the group
    EXPECT_TRUE(B[1]->AllowAllUp());
    // With AllowAllUp now set, clicking the down button raises it.
    Click(B[1]);
    EXPECT_FALSE(B[1]->Down());
    // Ungrouped buttons never stay down.
    auto *Lone = Add<TSpeedButton>(F, "Lone");
    Lone->SetDown(true);
    EXPECT_FALSE(Lone->Down());
}
