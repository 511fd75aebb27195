/*
 * Glues the seven ad places to the ad library, with every library call going through AdLibrary().
 * InitAdSystem starts the push system and then the management system. CreateAdLocations then
 * registers one location per panel, passing each AdLocations entry's address as callback context.
 * The library's display callback loads the delivered packed bitmap into that entry and paints it.
 * PumpAds lets the library progress on each tick, and ShutdownAds undoes everything in reverse
 * order. The entries are shared global state that the callbacks, the panel handlers and shutdown
 * all reach by address.
 */
#include "GenericFunctions.h"

#include "WebAddresses.h"

#include "platform/core/ProgramDirectory.h"
#include "platform/controls/Shell.h"
#include "platform/controls/WindowDC.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::array<TAdLocation, AdLocationCount> AdLocations;

namespace {

constexpr uint32_t InUse = CT_STATUS_INUSE;
constexpr uint32_t AdReady = CT_STATUS_ADREADY;

const char *Text(const char *S)
{
    // Null from the library becomes an empty string, so the diagnostic's %s never receives a null
    // pointer.
    return S ? S : "";
}

// Composes a diagnostic line; it is written only when the installation asks for it.
void Diagnostic(const char *Format, ...)
{
    char Line[1024];
    va_list Args;
    va_start(Args, Format);
    // The line is composed even when it is not written; vsnprintf truncates anything past 1023
    // characters.
    std::vsnprintf(Line, sizeof Line, Format, Args);
    va_end(Args);
    // AdSettings() computes the settings on first use, so a diagnostic may be the call that reads
    // them.
    if (AdSettings().Debug)
        std::fprintf(stderr, "%s\n", Line);
}

int32_t Int32At(const uint8_t *P)
{
    // Little-endian, whatever the host's byte order, as the fields of a packed bitmap header are
    // stored.
    return int32_t(uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24);
}

// Number of colour-table entries of a packed bitmap: its colours used, or 256 when that is 0.
int ColorCount(const void *Image)
{
    // Offset 32 of the 40-byte bitmap info header is its colours-used field.
    const int32_t Used = Int32At(static_cast<const uint8_t *>(Image) + 32);
    return Used == 0 ? 256 : Used;
}

// The ad folder of the settings is handed to the library through its environment, unless the
// environment names one already.
void HandOverAdFolder(const TAdSettings &S)
{
    // Never overrides an existing TSAD_AD_FOLDER, and setenv is called with overwrite 0 for the
    // same reason.
    if (S.Folder.empty() || std::getenv("TSAD_AD_FOLDER"))
        return;
    String Folder = S.Folder;
    // Any path not starting with '/' counts as relative and is prefixed with the program's folder.
    if (Folder.front() != '/')
        Folder = ProgramDirectory() + Folder;
    setenv("TSAD_AD_FOLDER", Folder.c_str(), 0);
}

void AdPlaceClick(TAdLocation &Entry)
{
    // Handle 0 is what ShutdownAds leaves behind, so clicks after shutdown reach nothing.
    if (Entry.Handle != 0)
        AdLibrary().MgmtALClick(Entry.Handle);
}

} // namespace

// ---- settings ----------------------------------------------------------------------------------------

void ApplyAdSettings(std::string_view IniText, TAdSettings &Settings)
{
    // Keys match case-insensitively and unknown keys are ignored. A key repeated in the section
    // keeps its last value.
    ForEachSetting(IniText, "Ads", [&](const String &Key, const String &Value) {
        if (SameText(Key, "ProductId"))
            Settings.ProductId = Value;
        else if (SameText(Key, "PassKey"))
            Settings.PassKey = Value;
        else if (SameText(Key, "Folder"))
            Settings.Folder = Value;
        else if (SameText(Key, "Debug"))
            Settings.Debug = Value == "1" || SameText(Value, "true") || SameText(Value, "yes");
    });
}

const TAdSettings &AdSettings()
{
    static const TAdSettings Settings = [] {
        TAdSettings S;
        // Texts are applied in order, so a later settings text overrides keys set by an earlier
        // one.
        for (const String &Text : InstallationSettingsTexts())
            ApplyAdSettings(Text, S);
        return S;
    }();
    return Settings;
}

TAdLibrary &AdLibrary()
{
    static TAdLibrary Library;
    return Library;
}

// ---- start-up ----------------------------------------------------------------------------------------

bool InitAdSystem()
{
    const TAdSettings &S = AdSettings();
    HandOverAdFolder(S);
    TAdLibrary &L = AdLibrary();
    // The management system is started only when the push system started; a push failure returns
    // before it.
    if (const int32_t Code = L.PushInit(S.ProductId.c_str(), S.PassKey.c_str(), 1); Code != 0) {
        Diagnostic("Ad Push system init error %d: %s (%s): push system will be shut down", Code,
                   Text(L.PushGetErrorString(Code)), Text(L.PushGetLibError()));
        return false;
    }
    if (const int32_t Code = L.MgmtInit(S.ProductId.c_str(), S.PassKey.c_str(), 1); Code != 0) {
        Diagnostic("Ad Management system init error %d: %s (%s)", Code, Text(L.MgmtGetErrorString(Code)),
                   Text(L.MgmtGetLibError()));
        return false;
    }
    return true;
}

void CreateAdLocations(const std::array<TPanel *, AdLocationCount> &Panels)
{
    for (int I = 0; I < AdLocationCount; ++I) {
        TAdLocation &Entry = AdLocations[I];
        Entry.Panel = Panels[I];
        // The previous image pointer is dropped here without being freed, so the entries must not
        // hold images from an earlier call.
        Entry.Image = nullptr;
        Entry.Palette.reset();
        Entry.Handle = CreateAdLocation(AdPlaces[I].Format, AdPlaces[I].Number, Entry);
        if (TPanel *P = Entry.Panel) {
            // Entry is captured by reference; this is sound because AdLocations is a fixed global
            // array whose entries never move.
            P->OnClick = TNotifyEvent(P, [&Entry](TObject *) { AdPlaceClick(Entry); });
            P->OnMouseMove = TMouseMoveEvent(P, [P](TObject *, TShiftState, int, int) { P->SetCursor(crHandPoint); });
        }
    }
}

int32_t CreateAdLocation(int32_t Format, int32_t Number, TAdLocation &Entry)
{
    TAdLibrary &L = AdLibrary();
    int32_t FormatCode = Format;
    // The format is passed by address, hence the local copy of the constant.
    const int32_t Handle = L.MgmtCreateAL3(&FormatCode, 1, 1, 2, Number, 0);
    if (Handle == -1) {
        Diagnostic("Cannot create ad location  %s", Text(L.MgmtGetLibError()));
        return -1;
    }
    CT_ALCallbacks Callbacks{};
    Callbacks.size = sizeof Callbacks;
    Callbacks.flags = CT_CB_DISPLAY | CT_CB_CLICKTHROUGH;
    Callbacks.display = OnAdDisplay;
    Callbacks.displayContext = &Entry;
    Callbacks.clickThrough = OnAdClickThrough;
    Callbacks.clickThroughContext = &Entry;
    if (const int32_t Code = L.MgmtSetALCallbacks(Handle, &Callbacks); Code != 0) {
        // The half-made location is destroyed so that no location remains without callbacks; the
        // entry then records -1.
        L.MgmtDestroyAL(Handle);
        Diagnostic("Cannot set ad location callbacks: %s (%s)", Text(L.MgmtGetErrorString(Code)),
                   Text(L.MgmtGetLibError()));
        return -1;
    }
    // Adds the in-use bit while keeping the status bits the library already set.
    L.MgmtSetALStatus(Handle, L.MgmtGetALStatus(Handle) | InUse);
    return Handle;
}

// ---- delivery and painting ---------------------------------------------------------------------------

int OnAdDisplay(int32_t Handle, void *, void *Image, int32_t Kind, int32_t, int32_t, int32_t, int32_t,
                void *Context)
{
    // These rejections are returned without a display result; only a failed load reports one.
    if (!Context || !Image || Kind != CT_CONTENT_IMAGE)
        return -1;
    auto &Entry = *static_cast<TAdLocation *>(Context);
    if (!LoadAdImage(Image, Entry)) {
        AdLibrary().MgmtALDisplayResult(Handle, 3);
        return -1;
    }
    // The paint reports its own display result to the library.
    PaintAdLocation(Entry);
    return 0;
}

bool LoadAdImage(void *Image, TAdLocation &Entry)
{
    // Frees the previous image first, which also clears the panel's drawing until the new image is
    // painted.
    if (Entry.Image)
        FreeAdImage(Entry);
    Entry.Image = AdLibrary().UtilReadBMZ(Image);
    if (!Entry.Image)
        return false;
    Entry.Palette.reset();
    const int Count = ColorCount(Entry.Image);
    // Example: a colours-used field of 0 gives 256 entries, which passes only if MaxPaletteEntries
    // is at least 256.
    if (Count < 0 || Count > MaxPaletteEntries) {
        // A colour table longer than any palette: the image is unusable.
        FreeAdImage(Entry);
        return false;
    }
    const uint8_t *Table = static_cast<const uint8_t *>(Entry.Image) + 40;
    TPalette Palette(static_cast<size_t>(Count));
    for (int I = 0; I < Count; ++I)
        Palette[I] = TPaletteEntry{Table[4 * I + 2], Table[4 * I + 1], Table[4 * I], 0};
    Entry.Palette = std::move(Palette);
    return true;
}

void FreeAdImage(TAdLocation &Entry)
{
    if (Entry.Image) {
        AdLibrary().UtilFreeBMZ(Entry.Image);
        Entry.Image = nullptr;
    }
    // Runs even without an image, so the palette and the drawing are cleared in every case.
    Entry.Palette.reset();
    if (Entry.Panel)
        ClearWindowDrawing(Entry.Panel);
}

void PaintAdLocation(TAdLocation &Entry)
{
    if (!Entry.Image || !Entry.Panel || Entry.Handle == -1)
        return;
    TAdLibrary &L = AdLibrary();
    const uint32_t Status = L.MgmtGetALStatus(Entry.Handle);
    const unsigned Caps = WindowRasterCaps(Entry.Panel);
    // Painting needs the library to mark the location both in use and ad-ready, and the window to
    // report both raster capabilities.
    if (!(Status & InUse) || !(Status & AdReady) || (Caps & (RC_BITBLT | RC_BITMAP64)) != (RC_BITBLT | RC_BITMAP64))
        return;
    // The window is a true-colour device: the bitmap's colours are used as they are, so the
    // palette built for it needs no realising.
    const auto *Info = static_cast<const uint8_t *>(Entry.Image);
    const int32_t Height = Int32At(Info + 8);
    // The pixel bits follow the 40-byte header and 4 bytes per colour-table entry; with 256
    // entries they start at byte 1064.
    const int Lines = SetDIBitsToWindow(Entry.Panel, 0, 0, Info, Info + 40 + 4 * ColorCount(Info), Height);
    // Reports 3 when no line was drawn, 1 when fewer than Height lines were drawn, and 0 when all
    // were.
    L.MgmtALDisplayResult(Entry.Handle, Lines <= 0 ? 3 : Lines < Height ? 1 : 0);
}

int OnAdClickThrough(int32_t, void *Ad, void *Context)
{
    if (!Context)
        return -1;
    // Context is only checked for null. The answer is 0 whether or not the library supplied an
    // address.
    if (const char *Url = AdLibrary().MgmtGetAdClickThroughURL(Ad))
        OpenURL(Url);
    return 0;
}

// ---- the tick and shutdown ---------------------------------------------------------------------------

void PumpAds()
{
    AdLibrary().MgmtProgress();
}

void ShutdownAds()
{
    TAdLibrary &L = AdLibrary();
    for (TAdLocation &Entry : AdLocations) {
        // The in-use bit is cleared before each location is destroyed.
        L.MgmtSetALStatus(Entry.Handle, L.MgmtGetALStatus(Entry.Handle) & ~InUse);
        L.MgmtDestroyAL(Entry.Handle);
    }
    // Management shuts down before push, the reverse of the start-up order.
    L.MgmtShutdown();
    L.PushShutdown();
    for (TAdLocation &Entry : AdLocations) {
        FreeAdImage(Entry);
        // With the handle at 0 and the panel null, later clicks and paints on these entries do
        // nothing.
        Entry.Handle = 0;
        Entry.Panel = nullptr;
    }
}
