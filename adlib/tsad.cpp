// The 19 functions of the ad library over one process-wide state: the push and management
// systems, the ad catalogue of the ad folder and the live locations with their status words.
//
// Callbacks run inside CT_MgmtProgress and CT_MgmtALClick, on the caller's thread. They may call
// back into the library, so the state lock is recursive and every location is looked up again
// after a callback returned.
#include "tsad.h"

#include "AdCatalogue.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

// Gives each CT_ function C linkage and default visibility, so it is exported even when the
// library hides symbols by default.
#define TSAD_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace tsad;

// Location numbers run 0..63; with duplicates refused, at most 64 locations can exist at once.
constexpr int MaxLocationNumber = 63;

// A live ad location, keyed by its handle in TState::Locations. Current points into the
// catalogue's ad vector; CT_MgmtShutdown clears the locations together with the catalogue.
struct TLocation {
    int32_t Format = 0;
    int32_t Number = 0;
    uint32_t Status = 0;
    CT_ALCallbacks Callbacks{};
    bool HasCallbacks = false;
    const TAd *Current = nullptr;
    int Shown = 0;           // CT_MgmtProgress calls since the current ad was delivered
    int Rotation = 0;        // deliveries so far, which ad of the format comes next
    // Stays -1 until the host reports a display result; a result of 3 lets Deliver hand the same
    // ad out again.
    int32_t LastResult = -1;
};

struct TState {
    // Recursive because callbacks run with the lock held and may call back into the library on the
    // same thread.
    std::recursive_mutex Lock;
    bool PushStarted = false;
    bool MgmtStarted = false;
    TManifest Catalogue;                 // ads of the management system, images read
    std::map<int32_t, TLocation> Locations;
    // Handles start at 1 and are never reused; once NextHandle reaches INT32_MAX no more locations
    // can be made.
    int32_t NextHandle = 1;
    std::set<void *> Bitmaps;            // handed out by CT_UtilReadBMZ, not yet freed
    std::string LastError;
};

TState &State()
{
    // A function-local static is built on first use, with thread-safe initialisation, so the lock
    // exists before any export takes it.
    static TState S;
    return S;
}

void SetLastError(TState &S, const std::string &Text)
{
    S.LastError = Text;
}

// Diagnostics of the ad folder: kept as the last error and written to standard error.
void Report(TState &S, const TDiagnostics &Diagnostics)
{
    for (const std::string &D : Diagnostics) {
        std::fprintf(stderr, "tsad: %s\n", D.c_str());
        // Each diagnostic overwrites the one before, so the last error keeps only the final line.
        SetLastError(S, D);
    }
}

const char *ErrorText(int32_t Code)
{
    switch (Code) {
    case CT_OK: return "no error";
    case CT_ENOTINIT: return "ad system not started";
    case CT_EAGAIN: return "ad system already started";
    case CT_EIDENTITY: return "product identifier or pass key not accepted";
    case CT_ENOADS: return "no usable ad folder";
    case CT_EBADHANDLE: return "no such ad location";
    case CT_EBADARG: return "argument out of range";
    case CT_EBADRECORD: return "bad callback record";
    case CT_ETOOMANY: return "too many ad locations";
    default: return "unknown error";
    }
}

// An empty Detail falls back to the code's fixed text.
int32_t Fail(TState &S, int32_t Code, const std::string &Detail)
{
    SetLastError(S, Detail.empty() ? ErrorText(Code) : Detail);
    return Code;
}

// Checks the identity against the ad folder's manifest; Manifest receives what it read.
int32_t Identify(TState &S, const char *Product, const char *PassKey, int32_t Mode, TManifest &Manifest)
{
    if (!Product || !PassKey || Mode != 1)
        return Fail(S, CT_EBADARG, "init needs a product identifier, a pass key and mode 1");
    TDiagnostics Diagnostics;
    // The manifest is read again on every call, so push init and management init each read the
    // folder.
    const std::string Folder = AdFolder();
    const bool Read = ReadManifest(Folder, Manifest, Diagnostics);
    Report(S, Diagnostics);
    if (!Read)
        return Fail(S, CT_ENOADS, "no usable ad manifest in " + Folder);
    // The pass key is compared only through its SHA-256 hex against the manifest's digest.
    if (Manifest.Product != Product || Manifest.PassKeyDigest != Sha256Hex(PassKey))
        return Fail(S, CT_EIDENTITY, "product " + std::string(Product) + " is not registered with this pass key");
    return CT_OK;
}

TLocation *Find(TState &S, int32_t Handle)
{
    const auto It = S.Locations.find(Handle);
    return It == S.Locations.end() ? nullptr : &It->second;
}

// Host pointers are matched by address against the catalogue before being cast to TAd, so a stale
// or foreign pointer gives null instead of being read.
bool IsCatalogued(const TState &S, const void *Ad)
{
    for (const TAd &A : S.Catalogue.Ads)
        if (&A == Ad)
            return true;
    return false;
}

// The ad a location shows next: its format's ads in turn, starting at its location number so
// that places of one format show different ads.
const TAd *NextAd(const TState &S, const TLocation &L)
{
    std::vector<const TAd *> OfFormat;
    for (const TAd &A : S.Catalogue.Ads)
        if (A.Format == L.Format)
            OfFormat.push_back(&A);
    if (OfFormat.empty())
        return nullptr;
    // For example, with three ads of the format, location 2 and 4 deliveries, (2 + 4) % 3 = 0
    // picks the first ad.
    return OfFormat[size_t(L.Number + L.Rotation) % OfFormat.size()];
}

// Delivers the location's next ad when the current one has been on for the rotation period.
void Deliver(TState &S, int32_t Handle)
{
    // Looked up again by handle, since a callback for an earlier location may have destroyed this
    // one.
    TLocation *L = Find(S, Handle);
    if (!L || !L->HasCallbacks || !(L->Callbacks.flags & CT_CB_DISPLAY))
        return;
    // With no current ad, delivery is immediate; otherwise a rotation of 182 delivers on the 182nd
    // progress call after the last delivery.
    if (L->Current && ++L->Shown < S.Catalogue.Rotation)
        return;
    const TAd *Ad = NextAd(S, *L);
    // Reset even when nothing new is delivered, so the current ad runs another full period before
    // the next try.
    L->Shown = 0;
    // The only ad of its format stays on; it is delivered again only when it could not be shown.
    if (!Ad || (Ad == L->Current && L->LastResult != 3))
        return;
    L->Current = Ad;
    ++L->Rotation;
    // CT_MgmtSetALStatus cannot clear this bit once it is set here.
    L->Status |= CT_STATUS_ADREADY;
    // Copied before the call, because the callback may change or destroy the location and leave L
    // dangling.
    const CT_ALCallbacks Callbacks = L->Callbacks;
    // The ad is passed for both pointer arguments; CT_UtilReadBMZ and CT_MgmtGetAdClickThroughURL
    // accept only such catalogued pointers.
    Callbacks.display(Handle, const_cast<TAd *>(Ad), const_cast<TAd *>(Ad), CT_CONTENT_IMAGE, Ad->Width,
                      Ad->Height, 0, 0, Callbacks.displayContext);
}

} // namespace

TSAD_EXPORT int32_t CT_PushInit(const char *product, const char *passKey, int32_t mode)
{
    TState &S = State();
    std::lock_guard Guard(S.Lock);
    // A second init while started fails with CT_EAGAIN and leaves the running state unchanged.
    if (S.PushStarted)
        return Fail(S, CT_EAGAIN, {});
    // Push init only checks the identity; the manifest read for it is discarded.
    TManifest Manifest;
    if (const int32_t Code = Identify(S, product, passKey, mode, Manifest); Code != CT_OK)
        return Code;
    S.PushStarted = true;
    return CT_OK;
}

TSAD_EXPORT const char *CT_PushGetErrorString(int32_t code)
{
    return ErrorText(code);
}

TSAD_EXPORT const char *CT_PushGetLibError(void)
{
    return State().LastError.c_str();
}

TSAD_EXPORT int32_t CT_PushShutdown(void)
{
    TState &S = State();
    std::lock_guard Guard(S.Lock);
    if (!S.PushStarted)
        return Fail(S, CT_ENOTINIT, {});
    // Shutting down push leaves a started management system running.
    S.PushStarted = false;
    return CT_OK;
}

TSAD_EXPORT int32_t CT_MgmtInit(const char *product, const char *passKey, int32_t mode)
{
    TState &S = State();
    std::lock_guard Guard(S.Lock);
    if (S.MgmtStarted)
        return Fail(S, CT_EAGAIN, {});
    if (!S.PushStarted)
        return Fail(S, CT_ENOTINIT, "the push system was not started");
    TManifest Manifest;
    if (const int32_t Code = Identify(S, product, passKey, mode, Manifest); Code != CT_OK)
        return Code;
    TDiagnostics Diagnostics;
    // Images are decoded only here, so the management catalogue holds only ads whose images
    // loaded.
    LoadImages(AdFolder(), Manifest.Ads, Diagnostics);
    Report(S, Diagnostics);
    S.Catalogue = std::move(Manifest);
    S.MgmtStarted = true;
    return CT_OK;
}

TSAD_EXPORT const char *CT_MgmtGetErrorString(int32_t code)
{
    return ErrorText(code);
}

TSAD_EXPORT const char *CT_MgmtGetLibError(void)
{
    return State().LastError.c_str();
}

TSAD_EXPORT int32_t CT_MgmtCreateAL3(const int32_t *format, int32_t a, int32_t b, int32_t c, int32_t location,
                                     int32_t d)
{
    TState &S = State();
    std::lock_guard Guard(S.Lock);
    if (!S.MgmtStarted) {
        // The code goes only into the last error; the call itself reports failure as handle -1.
        Fail(S, CT_ENOTINIT, {});
        return -1;
    }
    // The constants a, b, c and d must have exactly these values; anything else is refused.
    if (!format || *format <= 0 || a != 1 || b != 1 || c != 2 || d != 0 || location < 0 ||
        location > MaxLocationNumber) {
        Fail(S, CT_EBADARG, "bad format, constants or location number");
        return -1;
    }
    // Location numbers are unique among live locations, so locations of one format start their
    // rotation at different ads.
    for (const auto &[Handle, L] : S.Locations)
        if (L.Number == location) {
            Fail(S, CT_EBADARG, "location " + std::to_string(location) + " exists already");
            return -1;
        }
    if (S.Locations.size() > MaxLocationNumber || S.NextHandle == INT32_MAX) {
        Fail(S, CT_ETOOMANY, {});
        return -1;
    }
    const int32_t Handle = S.NextHandle++;
    // operator[] creates the location with default fields: no callbacks, no current ad and status
    // 0.
    TLocation &L = S.Locations[Handle];
    L.Format = *format;
    L.Number = location;
    return Handle;
}

TSAD_EXPORT int32_t CT_MgmtSetALCallbacks(int32_t handle, const CT_ALCallbacks *callbacks)
{
    TState &S = State();
    std::lock_guard Guard(S.Lock);
    TLocation *L = Find(S, handle);
    if (!L)
        return Fail(S, CT_EBADHANDLE, {});
    // The size field must match this build's record, flags may hold only the two known bits, and
    // each set bit needs its function pointer.
    if (!callbacks || callbacks->size != sizeof(CT_ALCallbacks) ||
        (callbacks->flags & ~(CT_CB_DISPLAY | CT_CB_CLICKTHROUGH)) != 0 ||
        ((callbacks->flags & CT_CB_DISPLAY) && !callbacks->display) ||
        ((callbacks->flags & CT_CB_CLICKTHROUGH) && !callbacks->clickThrough))
        return Fail(S, CT_EBADRECORD, {});
    // Replaces any earlier record; the current ad and the rotation carry on.
    L->Callbacks = *callbacks;
    L->HasCallbacks = true;
    return CT_OK;
}

TSAD_EXPORT uint32_t CT_MgmtGetALStatus(int32_t handle)
{
    TState &S = State();
    std::lock_guard Guard(S.Lock);
    const TLocation *L = Find(S, handle);
    // An unknown handle reads as status 0 without setting an error.
    return L ? L->Status : 0;
}

TSAD_EXPORT int32_t CT_MgmtSetALStatus(int32_t handle, uint32_t status)
{
    TState &S = State();
    std::lock_guard Guard(S.Lock);
    TLocation *L = Find(S, handle);
    if (!L)
        return Fail(S, CT_EBADHANDLE, {});
    // The host's value replaces every bit except the ready bit, which keeps its stored value
    // whatever status says.
    L->Status = (status & ~CT_STATUS_ADREADY) | (L->Status & CT_STATUS_ADREADY);
    return CT_OK;
}

TSAD_EXPORT int32_t CT_MgmtDestroyAL(int32_t handle)
{
    TState &S = State();
    std::lock_guard Guard(S.Lock);
    // Bitmap copies already handed out are tracked apart from locations and are untouched.
    if (S.Locations.erase(handle) == 0)
        return Fail(S, CT_EBADHANDLE, {});
    return CT_OK;
}

TSAD_EXPORT int32_t CT_MgmtALClick(int32_t handle)
{
    TState &S = State();
    std::lock_guard Guard(S.Lock);
    const TLocation *L = Find(S, handle);
    if (!L)
        return Fail(S, CT_EBADHANDLE, {});
    // A click before any delivery, or without a click-through callback, succeeds and does nothing.
    if (L->Current && L->HasCallbacks && (L->Callbacks.flags & CT_CB_CLICKTHROUGH)) {
        const CT_ALCallbacks Callbacks = L->Callbacks;
        Callbacks.clickThrough(handle, const_cast<TAd *>(L->Current), Callbacks.clickThroughContext);
    }
    return CT_OK;
}

TSAD_EXPORT int32_t CT_MgmtALDisplayResult(int32_t handle, int32_t result)
{
    TState &S = State();
    std::lock_guard Guard(S.Lock);
    TLocation *L = Find(S, handle);
    if (!L)
        return Fail(S, CT_EBADHANDLE, {});
    // Results other than 0, 1 and 3 are refused and leave LastResult as it was.
    if (result != 0 && result != 1 && result != 3)
        return Fail(S, CT_EBADARG, {});
    L->LastResult = result;
    return CT_OK;
}

TSAD_EXPORT const char *CT_MgmtGetAdClickThroughURL(void *ad)
{
    TState &S = State();
    std::lock_guard Guard(S.Lock);
    if (!IsCatalogued(S, ad))
        return nullptr;
    const TAd *A = static_cast<const TAd *>(ad);
    // An empty URL reads as null; the returned text lives as long as the catalogue entry.
    return A->Url.empty() ? nullptr : A->Url.c_str();
}

TSAD_EXPORT int32_t CT_MgmtProgress(void)
{
    TState &S = State();
    std::lock_guard Guard(S.Lock);
    if (!S.MgmtStarted)
        return Fail(S, CT_ENOTINIT, {});
    // Handles are gathered first because callbacks may create or destroy locations while the map
    // is walked. Destroyed ones are skipped by Deliver's lookup, and new ones wait for the next
    // call.
    std::vector<int32_t> Handles;
    for (const auto &[Handle, L] : S.Locations)
        Handles.push_back(Handle);
    for (int32_t Handle : Handles)
        Deliver(S, Handle);
    return CT_OK;
}

TSAD_EXPORT int32_t CT_MgmtShutdown(void)
{
    TState &S = State();
    std::lock_guard Guard(S.Lock);
    if (!S.MgmtStarted)
        return Fail(S, CT_ENOTINIT, {});
    S.MgmtStarted = false;
    S.Locations.clear();
    // Bitmap copies handed out earlier stay valid and can still be freed, since they are kept
    // apart from the catalogue.
    S.Catalogue = {};
    return CT_OK;
}

TSAD_EXPORT void *CT_UtilReadBMZ(void *image)
{
    TState &S = State();
    std::lock_guard Guard(S.Lock);
    if (!IsCatalogued(S, image)) {
        Fail(S, CT_EBADARG, "no such ad image");
        return nullptr;
    }
    const std::vector<uint8_t> &Bitmap = static_cast<const TAd *>(image)->Bitmap;
    // Each call makes a new copy that must be released with CT_UtilFreeBMZ; a failed allocation
    // returns null without setting the last error.
    void *Copy = std::malloc(Bitmap.size());
    if (!Copy)
        return nullptr;
    std::memcpy(Copy, Bitmap.data(), Bitmap.size());
    S.Bitmaps.insert(Copy);
    return Copy;
}

TSAD_EXPORT void CT_UtilFreeBMZ(void *bitmap)
{
    TState &S = State();
    std::lock_guard Guard(S.Lock);
    // Only pointers this library handed out and has not yet freed are released; any other pointer,
    // or a second free, is ignored.
    if (S.Bitmaps.erase(bitmap) != 0)
        std::free(bitmap);
}
