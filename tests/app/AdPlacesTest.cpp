// The seven ad places against a recording stand-in for the ad library: the calls the main window
// makes, in order, and what it does with what the library answers.
#include "MainWindowFixture.h"

#include "app/GenericFunctions.h"

#include "platform/controls/Shell.h"

#include <map>
#include <memory>

namespace {

// What the stand-in answers, and every call it saw ("Name arg,arg").
struct TStandIn {
    // Every call, in order, as "Name arg,arg"; Take empties it.
    std::vector<std::string> Calls;
    int32_t PushInitResult = 0;
    // Compared with handle minus 100, which is the location's index when handles start at 100.
    int32_t CallbacksFailFor = -1;        // location number whose callbacks are refused
    // Read with operator[], so a handle never set reads as 0.
    std::map<int32_t, uint32_t> Status;
    std::map<int32_t, CT_ALCallbacks> Records;
    std::vector<uint8_t> Bitmap;          // what CT_UtilReadBMZ hands out (empty: null)
    const char *Url = nullptr;
    int32_t NextHandle = 100;
    // Owns each copy handed out by UtilReadBMZ until UtilFreeBMZ erases it; an entry left here is
    // an image that was never freed.
    std::map<void *, std::unique_ptr<std::vector<uint8_t>>> Live;   // handed out, not yet freed
};
// The lambdas below capture nothing, so they reach the test's state through this pointer; it must
// be set before the window makes any library call.
TStandIn *S = nullptr;

void Log(const std::string &Call)
{
    S->Calls.push_back(Call);
}

std::string Str(int32_t V)
{
    return std::to_string(V);
}

TAdLibrary StandInLibrary()
{
    TAdLibrary L;
    // Returns whatever the test configured, so a failing push init can be simulated.
    L.PushInit = [](const char *, const char *, int32_t Mode) { Log("PushInit " + Str(Mode)); return S->PushInitResult; };
    L.PushGetErrorString = [](int32_t) { return "push error"; };
    L.PushGetLibError = [] { return "push lib error"; };
    L.MgmtInit = [](const char *, const char *, int32_t Mode) { Log("MgmtInit " + Str(Mode)); return 0; };
    L.MgmtGetErrorString = [](int32_t) { return "mgmt error"; };
    L.MgmtGetLibError = [] { return "mgmt lib error"; };
    // Logs every argument; handles count up from NextHandle, so with 100 the I-th location created
    // gets 100 + I.
    L.MgmtCreateAL3 = [](const int32_t *Format, int32_t A, int32_t B, int32_t C, int32_t Number, int32_t D) {
        Log("Create " + Str(*Format) + "," + Str(A) + "," + Str(B) + "," + Str(C) + "," + Str(Number) + "," + Str(D));
        return S->NextHandle++;
    };
    // Keeps a copy of the record so a test can later call its display and click callbacks as the
    // library would; returns 7 for the chosen location only.
    L.MgmtSetALCallbacks = [](int32_t H, const CT_ALCallbacks *R) {
        Log("SetCallbacks " + Str(H));
        S->Records[H] = *R;
        return H - 100 == S->CallbacksFailFor ? 7 : 0;
    };
    L.MgmtGetALStatus = [](int32_t H) { Log("GetStatus " + Str(H)); return S->Status[H]; };
    // Logged as signed, so bit 31 would show as a negative number; the stored value is what later
    // GetStatus calls return.
    L.MgmtSetALStatus = [](int32_t H, uint32_t V) { Log("SetStatus " + Str(H) + "," + Str(int32_t(V))); S->Status[H] = V; return 0; };
    L.MgmtDestroyAL = [](int32_t H) { Log("Destroy " + Str(H)); return 0; };
    L.MgmtALClick = [](int32_t H) { Log("Click " + Str(H)); return 0; };
    L.MgmtALDisplayResult = [](int32_t H, int32_t R) { Log("Result " + Str(H) + "," + Str(R)); return 0; };
    L.MgmtGetAdClickThroughURL = [](void *) { Log("Url"); return S->Url; };
    L.MgmtProgress = [] { Log("Progress"); return 0; };
    L.MgmtShutdown = [] { Log("MgmtShutdown"); return 0; };
    L.PushShutdown = [] { Log("PushShutdown"); return 0; };
    // Each call hands out a fresh copy of Bitmap, or null when Bitmap is empty.
    L.UtilReadBMZ = [](void *) -> void * {
        Log("ReadBMZ");
        if (S->Bitmap.empty())
            return nullptr;
        auto Copy = std::make_unique<std::vector<uint8_t>>(S->Bitmap);
        void *Data = Copy->data();
        S->Live[Data] = std::move(Copy);
        return Data;
    };
    L.UtilFreeBMZ = [](void *P) {
        Log("FreeBMZ");
        S->Live.erase(P);
    };
    return L;
}

// A packed 8-bit bitmap of W x H in colour 1, with Colors entries in its table (0: 256 assumed).
std::vector<uint8_t> Bitmap(int W, int H, uint32_t Colors)
{
    // A colours-used field of 0 means a full 256-entry table.
    const int Entries = Colors ? int(Colors) : 256;
    // Rows padded to 4 bytes: width 10 gives 12, width 500 stays 500.
    const int Stride = (W + 3) & ~3;
    // Everything starts at 1, so every pixel indexes entry 1; the header and table are then
    // zeroed.
    std::vector<uint8_t> B(size_t(40 + 4 * Entries + Stride * H), 1);
    auto Put = [&](size_t At, uint32_t V) {
        for (int I = 0; I < 4; ++I)
            B[At + I] = uint8_t(V >> (8 * I));
    };
    std::fill(B.begin(), B.begin() + 40 + 4 * Entries, 0);
    Put(0, 40);
    Put(4, uint32_t(W));
    Put(8, uint32_t(H));
    // One plane, 8 bits per pixel.
    B[12] = 1;
    B[14] = 8;
    Put(32, Colors);
    // Entries are blue, green, red, reserved, so byte 2 of entry 1 makes it red.
    B[40 + 4 + 2] = 255;   // entry 1: red
    return B;
}

// The library table is swapped before the window starts, so the window's startup calls are
// recorded too and then forgotten; it is restored only after the window's TearDown, so shutdown
// calls are also recorded.
class AdGlue : public MainWindow {
protected:
    void SetUp() override
    {
        S = &Stand;
        Saved = AdLibrary();
        AdLibrary() = StandInLibrary();
        MainWindow::SetUp();
        Stand.Calls.clear();
    }
    void TearDown() override
    {
        MainWindow::TearDown();
        AdLibrary() = Saved;
        S = nullptr;
    }
    // The calls since the last look, and forgets them.
    std::vector<std::string> Take()
    {
        std::vector<std::string> C;
        C.swap(Stand.Calls);
        return C;
    }
    // Delivers the stand-in's bitmap to entry I as the library would.
    int Deliver(int I, int32_t Kind = CT_CONTENT_IMAGE)
    {
        // The TStandIn object is passed as the image; UtilReadBMZ ignores that argument and
        // answers with Bitmap.
        const CT_ALCallbacks &R = Stand.Records.at(100 + I);
        return R.display(100 + I, nullptr, &Stand, Kind, 0, 0, 0, 0, R.displayContext);
    }

    TStandIn Stand;
    TAdLibrary Saved;
};

// What creating one location costs: create, install callbacks, read its status, set status 1.
std::vector<std::string> CreationCalls(int32_t Format, int32_t Number, int32_t Handle)
{
    return {"Create " + Str(Format) + ",1,1,2," + Str(Number) + ",0", "SetCallbacks " + Str(Handle),
            "GetStatus " + Str(Handle), "SetStatus " + Str(Handle) + ",1"};
}

} // namespace

TEST_F(AdGlue, StartAndShutdownCallTheLibraryInOrder)
{
    Shutdown();
    Take();
    // Handles are reset so the restarted window's locations get 100 onward.
    Stand.NextHandle = 100;
    Restart();
    std::vector<std::string> Expected{"PushInit 1", "MgmtInit 1"};
    for (int I = 0; I < AdLocationCount; ++I)
        for (const std::string &C : CreationCalls(AdPlaces[I].Format, AdPlaces[I].Number, 100 + I))
            Expected.push_back(C);
    EXPECT_EQ(Take(), Expected);
    const CT_ALCallbacks &R = Stand.Records.at(103);
    EXPECT_EQ(R.size, sizeof(CT_ALCallbacks));
    // Both contexts are the location's entry in AdLocations, which the display and click callbacks
    // receive.
    EXPECT_EQ(R.flags, 0x11u);
    EXPECT_EQ(R.displayContext, &AdLocations[3]);
    EXPECT_EQ(R.clickThroughContext, &AdLocations[3]);

    Shutdown();
    Expected.clear();
    // Each location is read, set to 0 and destroyed before management and then push are shut down.
    for (int I = 0; I < AdLocationCount; ++I)
        for (const std::string &C : {"GetStatus " + Str(100 + I), "SetStatus " + Str(100 + I) + ",0", "Destroy " + Str(100 + I)})
            Expected.push_back(C);
    Expected.push_back("MgmtShutdown");
    Expected.push_back("PushShutdown");
    EXPECT_EQ(Take(), Expected);
    Restart();
}

TEST_F(AdGlue, AFailedPushInitStillCreatesAndShutsDownEverything)
{
    Shutdown();
    Stand.PushInitResult = 4;
    Stand.CallbacksFailFor = 2;
    Stand.NextHandle = 100;
    Take();
    Restart();
    const std::vector<std::string> Calls = Take();
    EXPECT_EQ(Calls[0], "PushInit 1");
    // After a failed push init management is not started, yet all seven locations are still
    // created.
    EXPECT_EQ(std::count(Calls.begin(), Calls.end(), "MgmtInit 1"), 0);
    EXPECT_EQ(std::count_if(Calls.begin(), Calls.end(), [](const std::string &C) { return C.starts_with("Create "); }), 7);
    // The location whose callbacks were refused is destroyed at once and holds -1.
    EXPECT_NE(std::find(Calls.begin(), Calls.end(), "Destroy 102"), Calls.end());
    EXPECT_EQ(AdLocations[2].Handle, -1);
    M().Button2->Click();
    // The button's click still reaches the library, with the -1 handle.
    EXPECT_EQ(Take(), std::vector<std::string>{"Click -1"});
    Shutdown();
    const std::vector<std::string> Down = Take();
    // Shutdown still ends with both library shutdowns.
    EXPECT_EQ(std::vector<std::string>(Down.end() - 2, Down.end()), (std::vector<std::string>{"MgmtShutdown", "PushShutdown"}));
    Restart();
}

TEST_F(AdGlue, ADeliveredImageIsPaintedAndItsResultReported)
{
    Stand.Bitmap = Bitmap(500, 60, 0);   // wider than the panel; 0 colours used
    Stand.Status[101] = CT_STATUS_INUSE | CT_STATUS_ADREADY;
    Take();
    EXPECT_EQ(Deliver(1), 0);
    // The image is read, bit 31 is checked, and the place reports result 0.
    EXPECT_EQ(Take(), (std::vector<std::string>{"ReadBMZ", "GetStatus 101", "Result 101,0"}));
    ASSERT_TRUE(AdLocations[1].Palette.has_value());
    // Colours-used 0 gives a 256-entry palette, with entry 1 red.
    EXPECT_EQ(AdLocations[1].Palette->size(), 256u);
    EXPECT_EQ((*AdLocations[1].Palette)[1], (TPaletteEntry{255, 0, 0, 0}));

    // Every paint of the window paints the places again.
    M().FormPaint(&M());
    EXPECT_EQ(Take(), (std::vector<std::string>{"GetStatus 101", "Result 101,0"}));

    // With bit 31 clear nothing is painted or reported.
    Stand.Status[101] = CT_STATUS_INUSE;
    PaintAdLocation(AdLocations[1]);
    EXPECT_EQ(Take(), std::vector<std::string>{"GetStatus 101"});
}

// Content kinds 3 and 5 and a null image are refused before any library call.
TEST_F(AdGlue, DeliveriesThatCannotBeShownAreRefused)
{
    Take();
    EXPECT_EQ(Deliver(0, 3), -1);
    EXPECT_EQ(Deliver(0, 5), -1);
    const CT_ALCallbacks &R = Stand.Records.at(100);
    EXPECT_EQ(R.display(100, nullptr, nullptr, CT_CONTENT_IMAGE, 0, 0, 0, 0, R.displayContext), -1);
    EXPECT_TRUE(Take().empty());
    // An image the library cannot read is reported as not shown.
    EXPECT_EQ(Deliver(0), -1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"ReadBMZ", "Result 100,3"}));
    // So is one whose header describes nothing drawable.
    Stand.Bitmap = Bitmap(10, 10, 2);
    // A header with 7 bits per pixel: delivery is accepted, yet result 3 is reported when it comes
    // to painting.
    Stand.Bitmap[14] = 7;   // 7 bits per pixel
    Stand.Status[100] = CT_STATUS_INUSE | CT_STATUS_ADREADY;
    EXPECT_EQ(Deliver(0), 0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"ReadBMZ", "GetStatus 100", "Result 100,3"}));
}

TEST_F(AdGlue, ClicksGoToTheLibraryAndItsAddressIsOpened)
{
    std::vector<String> Opened;
    const TURLOpener Old = SetURLOpener([&](const String &Url) {
        Opened.push_back(Url);
        return true;
    });
    Take();
    M().MicroButton4->Click();
    EXPECT_EQ(Take(), std::vector<std::string>{"Click 106"});
    const CT_ALCallbacks &R = Stand.Records.at(106);
    // The click callback asks for the address and opens it only when there is one; a null context
    // returns -1.
    EXPECT_EQ(R.clickThrough(106, nullptr, R.clickThroughContext), 0);   // no URL: nothing opened
    Stand.Url = "https://house.example/micro";
    EXPECT_EQ(R.clickThrough(106, nullptr, R.clickThroughContext), 0);
    EXPECT_EQ(R.clickThrough(106, nullptr, nullptr), -1);
    EXPECT_EQ(Opened, std::vector<String>{"https://house.example/micro"});
    SetURLOpener(Old);

    M().Banner->Perform(WM_MOUSEMOVE, 0, 0);
    // Moving the mouse over the banner gives the hand cursor.
    EXPECT_EQ(M().Banner->Cursor(), crHandPoint);
}

TEST_F(AdGlue, EveryTickPumpsTheLibraryFirstEvenInsideATick)
{
    Take();
    InTick = true;
    M().Timer2Timer(M().Timer2);
    InTick = false;
    // The timer handler calls MgmtProgress even while InTick is set.
    EXPECT_EQ(Take(), std::vector<std::string>{"Progress"});
}

TEST(AdSettings, ComeFromTheAdsSectionOfTheSettingsFile)
{
    TAdSettings S;
    // Only the [Ads] section is read: the PassKey under [Web] is ignored, and spaces around "="
    // are dropped.
    ApplyAdSettings("[Web]\nPassKey=nothere\n[Ads]\nProductId = Veltrix\nPassKey=abcde12\nFolder=/opt/ads\nDebug=yes\n", S);
    EXPECT_EQ(S.ProductId, "Veltrix");
    EXPECT_EQ(S.PassKey, "abcde12");
    EXPECT_EQ(S.Folder, "/opt/ads");
    EXPECT_TRUE(S.Debug);
    // The section name matches in lower case too, and Debug=0 turns debugging off.
    ApplyAdSettings("[ads]\nDebug=0\n", S);
    EXPECT_FALSE(S.Debug);
}
