/*
 * Tests the picture layer: the file-format registry that maps extensions and class names to
 * graphic classes, loading a picture by file extension, and the "Data" binary property through
 * which a picture streams its graphic. TDataFiler receives the read and write procedures from
 * DefineProperties, and the tests then call them directly on memory streams. The last test checks
 * that a picture holds its own copy of a graphic, that asking for its bitmap replaces a graphic of
 * another class, and that Assign copies or clears.
 */
#include "platform/core/Filer.h"
#include "platform/graphics/Picture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Captures the "Data" property a picture declares, so tests can write and read it.
class TDataFiler : public TFiler {
public:
    // Plain properties are ignored, since only the binary "Data" property is under test.
    void DefineProperty(const String &, const TReaderProc &, const TWriterProc &, bool) override {}
    void DefineBinaryProperty(const String &Name, const TStreamProc &Read, const TStreamProc &Write,
                              bool Has) override
    {
        EXPECT_EQ(Name, "Data");
        ReadData = Read;
        WriteData = Write;
        HasData = Has;
    }
    TStreamProc ReadData, WriteData;
    bool HasData = false;
};

String TempFile(const char *Name)
{
    return (std::filesystem::temp_directory_path() / Name).string();
}

// An otherwise empty subclass, used only so a distinct class can be registered and unregistered.
class TTestGraphic : public TBitmap {};

} // namespace

TEST(Picture, RegistryFindsClassesByExtension)
{
    struct Case {
        const char *Extension;
        const char *ClassName;
    };
    // Lookups ignore a leading dot and case.
    for (const Case &C : {Case{"bmp", "TBitmap"}, Case{".PNG", "TPngImage"}, Case{"jpeg", "TJPEGImage"},
                          Case{"ppm", "TPortablePixmap"}}) {
        const TFileFormat *F = FindFileFormat(C.Extension);
        ASSERT_TRUE(F) << C.Extension;
        EXPECT_EQ(F->ClassName, C.ClassName);
    }
    EXPECT_EQ(FindFileFormat("xyz"), nullptr);

    RegisterFileFormat<TTestGraphic>("TST", "Test pictures", "TTestGraphic");
    ASSERT_TRUE(FindFileFormat("tst"));
    EXPECT_EQ(FindFileFormatByClass("ttestgraphic")->Description, "Test pictures");
    // Registration adds a "description (*.ext)|*.ext" pair to the filter string.
    EXPECT_NE(GraphicFilter().find("|Test pictures (*.tst)|*.tst"), String::npos);
    UnregisterFileFormat<TTestGraphic>();
    EXPECT_EQ(FindFileFormat("tst"), nullptr);
}

TEST(Picture, LoadsByExtensionAndRoundTripsPng)
{
    // One red pixel on a 3x2 bitmap lets the test check pixel content after the PNG round trip.
    TBitmap Source(3, 2);
    Source.SetPixelColor(1, 1, clRed);
    TPngImage Png;
    Png.Assign(&Source);
    const String File = TempFile("plakora-picture-test.png");
    Png.SaveToFile(File);

    TPicture P;
    int Changes = 0;
    P.OnChange = TNotifyEvent(nullptr, [&](TObject *) { ++Changes; });
    P.LoadFromFile(File);
    ASSERT_TRUE(dynamic_cast<TPngImage *>(P.Graphic()));
    EXPECT_EQ(P.Width(), 3);
    EXPECT_EQ(static_cast<TPngImage *>(P.Graphic())->Bitmap().PixelColor(1, 1), clRed);
    // A load raises OnChange exactly once.
    EXPECT_EQ(Changes, 1);
    std::filesystem::remove(File);

    EXPECT_THROW(P.LoadFromFile("picture.unknown"), EInvalidGraphic);
    TBytesStream Garbage("not a png", 9);
    EXPECT_THROW(Png.LoadFromStream(Garbage), EInvalidGraphic);
}

TEST(Picture, DataPropertyHoldsClassNameThenSizedBitmap)
{
    TPicture P;
    TBitmap B(1, 1);
    P.SetGraphic(&B);
    TDataFiler Filer;
    P.DefineProperties(Filer);
    ASSERT_TRUE(Filer.HasData);
    TMemoryStream Data;
    Filer.WriteData(Data);
    const auto &Bytes = Data.Bytes();
    ASSERT_GT(Bytes.size(), 12u);
    // The data starts with the class name, preceded by its length byte. Byte 8 is the low byte of
    // the size that follows, and byte 12 starts the bitmap itself.
    EXPECT_EQ(String(Bytes.begin(), Bytes.begin() + 8), "\x07TBitmap");
    EXPECT_EQ(Bytes[8], 58); // 14 + 40 + one padded row of 4 bytes
    EXPECT_EQ(Bytes[12], 'B');

    TPicture Copy;
    TDataFiler Reader;
    Copy.DefineProperties(Reader);
    // A new picture has no graphic, so there is nothing to write.
    EXPECT_FALSE(Reader.HasData);
    Data.SetPosition(0);
    Reader.ReadData(Data);
    ASSERT_TRUE(dynamic_cast<TBitmap *>(Copy.Graphic()));
    EXPECT_EQ(Copy.Width(), 1);

    // a class nobody registered, and a size running past the data
    TMemoryStream Unknown;
    // Writes a length byte and "TFoo", a class no format registered.
    Unknown.WriteByte(4);
    Unknown.WriteBuffer("TFoo", 4);
    Unknown.SetPosition(0);
    EXPECT_THROW(Reader.ReadData(Unknown), EInvalidGraphic);
    Data.SetPosition(0);
    // Cutting the data to 20 bytes leaves less than the stored size of 58, so reading raises
    // EInvalidGraphic.
    Data.SetSize(20);
    EXPECT_THROW(Reader.ReadData(Data), EInvalidGraphic);
}

TEST(Picture, BitmapReplacesOtherGraphicsAndAssignCopies)
{
    TPicture P;
    TPngImage Png;
    P.SetGraphic(&Png);
    EXPECT_TRUE(dynamic_cast<TPngImage *>(P.Graphic()));
    EXPECT_NE(P.Graphic(), &Png); // the picture holds its own copy
    // Asking for the bitmap replaces the PNG graphic with a bitmap.
    P.Bitmap()->SetSize(2, 2);
    EXPECT_TRUE(dynamic_cast<TBitmap *>(P.Graphic()));

    TPicture Other;
    Other.Assign(&P);
    EXPECT_EQ(Other.Width(), 2);
    // Assigning null clears the graphic.
    Other.Assign(nullptr);
    EXPECT_EQ(Other.Graphic(), nullptr);
}
