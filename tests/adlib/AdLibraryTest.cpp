// The ad library through its C functions, on an ad folder made by each test.
#include "tsad.h"

#include <QCryptographicHash>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char *const PassKey = "testk99";

// Manifest headers carry the hex SHA-256 of a key, not the key itself, so a test can write a
// header for one key and start the library with another.
std::string Digest(const std::string &Key)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(Key), QCryptographicHash::Sha256).toHex().toStdString();
}

// One call of the display callback; StatusDuring is the location status read inside that call,
// which shows whether the ready bit is already set while the ad is being handed over.
struct TDelivery {
    int32_t Handle;
    void *Ad;
    void *Image;
    int32_t Kind;
    uint32_t StatusDuring;
};

// Its address is the context of both callbacks, so each delivery and click lands in the recorder
// of the test that made the location.
struct TRecorder {
    std::vector<TDelivery> Deliveries;
    std::vector<void *> Clicks;
};

// Records the delivery and accepts it by returning 0; the four unnamed position arguments are
// ignored.
int Display(int32_t Handle, void *Ad, void *Image, int32_t Kind, int32_t, int32_t, int32_t, int32_t, void *Context)
{
    static_cast<TRecorder *>(Context)->Deliveries.push_back({Handle, Ad, Image, Kind, CT_MgmtGetALStatus(Handle)});
    return 0;
}

int ClickThrough(int32_t, void *Ad, void *Context)
{
    static_cast<TRecorder *>(Context)->Clicks.push_back(Ad);
    return 0;
}

// size must equal the record's size: the handle test shows that a record claiming 56 bytes is
// refused with CT_EBADRECORD.
CT_ALCallbacks Callbacks(TRecorder &R)
{
    CT_ALCallbacks C{};
    C.size = sizeof C;
    C.flags = CT_CB_DISPLAY | CT_CB_CLICKTHROUGH;
    C.display = Display;
    C.displayContext = &R;
    C.clickThrough = ClickThrough;
    C.clickThroughContext = &R;
    return C;
}

// Little-endian 32-bit read, used on the fields of the bitmap header the library returns.
uint32_t U32(const uint8_t *P)
{
    return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
}

// Each test gets its own ad folder, named by process id and test name, and the library is pointed
// at it through TSAD_AD_FOLDER; remove_all first clears what an earlier run may have left.
class AdLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        Folder = fs::temp_directory_path() / ("tsad-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        setenv("TSAD_AD_FOLDER", Folder.c_str(), 1);
    }
    // Management is shut down before push, the reverse of Start; both calls run even when a test
    // never started the library or failed to.
    void TearDown() override
    {
        CT_MgmtShutdown();
        CT_PushShutdown();
        unsetenv("TSAD_AD_FOLDER");
        fs::remove_all(Folder);
    }
    // The top-left pixel gets its own colour so a test can find where row 0 ended up; an ASSERT
    // failure here leaves only this helper, not the test.
    void Image(const std::string &Name, int W, int H, QRgb Color, const char *Format = "PNG")
    {
        QImage I(W, H, QImage::Format_RGB32);
        I.fill(Color);
        I.setPixel(0, 0, qRgb(1, 2, 3));   // top-left marks the orientation
        ASSERT_TRUE(I.save(QString::fromStdString((Folder / Name).string()), Format));
    }
    void Manifest(const std::string &Body, const std::string &Key = PassKey)
    {
        std::ofstream(Folder / "ads.manifest") << "product Veltrix " << Digest(Key) << "\n" << Body;
    }
    // Push must come first: without it management init answers CT_ENOTINIT.
    void Start()
    {
        ASSERT_EQ(CT_PushInit("Veltrix", PassKey, 1), CT_OK) << CT_PushGetLibError();
        ASSERT_EQ(CT_MgmtInit("Veltrix", PassKey, 1), CT_OK) << CT_MgmtGetLibError();
    }
    // Creates a location for one format with the constants 1, 1, 2 and the given number, then
    // installs the recorder's callbacks; EXPECT rather than ASSERT, so -1 is returned on failure.
    int32_t Location(int32_t Format, int32_t Number, TRecorder &R)
    {
        const int32_t H = CT_MgmtCreateAL3(&Format, 1, 1, 2, Number, 0);
        EXPECT_NE(H, -1) << CT_MgmtGetLibError();
        const CT_ALCallbacks C = Callbacks(R);
        EXPECT_EQ(CT_MgmtSetALCallbacks(H, &C), CT_OK);
        return H;
    }
    fs::path Folder;
};

} // namespace

TEST_F(AdLibrary, RefusesAWrongIdentityAndAMissingFolder)
{
    Manifest("");
    EXPECT_EQ(CT_PushInit("Veltrix", "wrong00", 1), CT_EIDENTITY);
    EXPECT_STRNE(CT_PushGetErrorString(CT_EIDENTITY), "");
    EXPECT_STRNE(CT_PushGetLibError(), "");
    EXPECT_EQ(CT_PushInit("Other", PassKey, 1), CT_EIDENTITY);
    // The push system was refused above, so management cannot start.
    EXPECT_EQ(CT_MgmtInit("Veltrix", PassKey, 1), CT_ENOTINIT);   // push system not started
    int32_t Format = 1;
    EXPECT_EQ(CT_MgmtCreateAL3(&Format, 1, 1, 2, 0, 0), -1);
    // With a valid identity but no folder, push init reports CT_ENOADS instead.
    setenv("TSAD_AD_FOLDER", (Folder / "missing").c_str(), 1);
    EXPECT_EQ(CT_PushInit("Veltrix", PassKey, 1), CT_ENOADS);
}

TEST_F(AdLibrary, DeliversAnAdAsAPackedBitmapOnTheCallersThreadAndSetsBit31)
{
    Image("micro.png", 88, 31, qRgb(200, 40, 10));
    Manifest("ad 7 micro.png https://ads.example/micro\n");
    Start();
    TRecorder R;
    const int32_t H = Location(7, 1, R);
    // Bit 31 stays clear until CT_MgmtProgress delivers, and that delivery runs inside the
    // progress call.
    EXPECT_EQ(CT_MgmtGetALStatus(H) & CT_STATUS_ADREADY, 0u);
    CT_MgmtProgress();
    ASSERT_EQ(R.Deliveries.size(), 1u);
    const TDelivery &D = R.Deliveries[0];
    EXPECT_EQ(D.Handle, H);
    EXPECT_EQ(D.Kind, CT_CONTENT_IMAGE);
    EXPECT_NE(D.StatusDuring & CT_STATUS_ADREADY, 0u);

    auto *Dib = static_cast<const uint8_t *>(CT_UtilReadBMZ(D.Image));
    ASSERT_NE(Dib, nullptr);
    // Header: size 40, width 88, height 31, 8 bits per pixel at byte 14, and 2 colours used at
    // byte 32, the fill and the marker.
    EXPECT_EQ(U32(Dib), 40u);
    EXPECT_EQ(U32(Dib + 4), 88u);
    EXPECT_EQ(U32(Dib + 8), 31u);
    EXPECT_EQ(Dib[14], 8);
    const uint32_t Colors = U32(Dib + 32);
    ASSERT_EQ(Colors, 2u);
    // Rows are bottom-up and padded to 4 bytes: the top-left pixel is in the last row.
    const uint8_t *Bits = Dib + 40 + 4 * Colors;
    // 88 is a multiple of 4, so rows need no padding and the last row starts at 30 x 88; table
    // entries are blue, green, red, so 3, 2, 1 is the marker colour.
    const uint8_t *Entry = Dib + 40 + 4 * Bits[30 * 88];
    EXPECT_EQ(Entry[0], 3);
    EXPECT_EQ(Entry[1], 2);
    EXPECT_EQ(Entry[2], 1);
    // The image is released through the library's own free function.
    CT_UtilFreeBMZ(const_cast<uint8_t *>(Dib));

    EXPECT_STREQ(CT_MgmtGetAdClickThroughURL(D.Ad), "https://ads.example/micro");
    EXPECT_EQ(CT_MgmtALClick(H), CT_OK);
    ASSERT_EQ(R.Clicks.size(), 1u);
    EXPECT_EQ(R.Clicks[0], D.Ad);
}

TEST_F(AdLibrary, RotatesAdsOfAFormatEveryRotationPeriod)
{
    Image("a.png", 55, 25, qRgb(255, 0, 0));
    Image("b.bmp", 55, 25, qRgb(0, 0, 255), "BMP");
    Manifest("rotate 3\nad 10 a.png\nad 10 b.bmp\n");
    Start();
    TRecorder R;
    // With rotate 3 the two ads alternate, so the third delivery repeats the first.
    Location(10, 0, R);
    for (int I = 0; I < 7; ++I)
        CT_MgmtProgress();
    // Delivered at the first call, then every third one: calls 1, 4 and 7.
    ASSERT_EQ(R.Deliveries.size(), 3u);
    EXPECT_NE(R.Deliveries[0].Ad, R.Deliveries[1].Ad);
    EXPECT_EQ(R.Deliveries[0].Ad, R.Deliveries[2].Ad);
    EXPECT_EQ(CT_MgmtGetAdClickThroughURL(R.Deliveries[0].Ad), nullptr);   // no click-through
}

TEST_F(AdLibrary, SkipsBadManifestLinesAndImages)
{
    Image("good.png", 88, 31, qRgb(0, 128, 0));
    Image("huge.png", 2000, 31, qRgb(0, 128, 0));
    std::ofstream(Folder / "text.png") << "not an image";
    fs::create_directories(Folder.parent_path() / "outside");
    Image("../outside/other.png", 88, 31, qRgb(0, 0, 0));
    // Every line but the last names an image that is too wide, not an image, outside the folder or
    // missing, has a non-numeric format, or is not a known line.
    Manifest("ad 7 huge.png\nad 7 text.png\nad 7 ../outside/other.png\nad x good.png\nbogus line\n"
             "rotate 0\nad 7 missing.png\nad 7 good.png http://g.example/\n");
    Start();
    TRecorder R;
    Location(7, 1, R);
    // 400 progress calls still give one delivery, because a single usable ad is never replaced.
    for (int I = 0; I < 400; ++I)
        CT_MgmtProgress();
    // Only the good ad is served, and it stays on.
    ASSERT_EQ(R.Deliveries.size(), 1u);
    EXPECT_STREQ(CT_MgmtGetAdClickThroughURL(R.Deliveries[0].Ad), "http://g.example/");
    fs::remove_all(Folder.parent_path() / "outside");
}

TEST_F(AdLibrary, ChecksHandlesRecordsAndKeepsBit31ItsOwn)
{
    Image("b.png", 468, 60, qRgb(10, 10, 10));
    Manifest("ad 1 b.png\n");
    Start();
    int32_t Format = 1;
    // The constant 3 in place of 2 is refused, as is a null format list.
    EXPECT_EQ(CT_MgmtCreateAL3(&Format, 1, 1, 3, 0, 0), -1);   // unknown constants
    EXPECT_EQ(CT_MgmtCreateAL3(nullptr, 1, 1, 2, 0, 0), -1);
    const int32_t H = CT_MgmtCreateAL3(&Format, 1, 1, 2, 0, 0);
    ASSERT_GT(H, 0);
    EXPECT_EQ(CT_MgmtCreateAL3(&Format, 1, 1, 2, 0, 0), -1);   // one location per number
    TRecorder R;
    CT_ALCallbacks C = Callbacks(R);
    C.size = 56;
    EXPECT_EQ(CT_MgmtSetALCallbacks(H, &C), CT_EBADRECORD);
    C = Callbacks(R);
    EXPECT_EQ(CT_MgmtSetALCallbacks(H, &C), CT_OK);
    EXPECT_EQ(CT_MgmtSetALStatus(H, CT_STATUS_ADREADY | CT_STATUS_INUSE), CT_OK);
    // The caller cannot set bit 31: only CT_STATUS_INUSE remains.
    EXPECT_EQ(CT_MgmtGetALStatus(H), CT_STATUS_INUSE);
    EXPECT_EQ(CT_MgmtALClick(-1), CT_EBADHANDLE);
    EXPECT_EQ(CT_MgmtALDisplayResult(H, 2), CT_EBADARG);
    // A pointer that did not come from the library is not read.
    EXPECT_EQ(CT_UtilReadBMZ(&R), nullptr);   // not an image of the library
    EXPECT_EQ(CT_MgmtDestroyAL(H), CT_OK);
    // A destroyed handle is no longer valid.
    EXPECT_EQ(CT_MgmtDestroyAL(H), CT_EBADHANDLE);
}
