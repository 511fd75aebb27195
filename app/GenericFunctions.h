// The seven ad places of the main window and their glue to the ad library: one ad location per
// panel, registered with the library at start-up, painted from the image the library delivers,
// clicked through to the address the library answers, pumped by the main window's tick and shut
// down with the window. Every call into the library goes through AdLibrary(), so tests can put a
// stand-in in its place.
//
// No failure of the library is shown to the user. A diagnostic line is composed for each failed
// start-up step and written to standard error only when the installation's [Ads] Debug setting
// is on.
#pragma once

#include "platform/controls/ExtCtrls.h"
#include "platform/graphics/Graphics.h"

#include "tsad.h"

#include <array>
#include <optional>

// Settings of the installation for the ad library, in the [Ads] section of its settings file:
// ProductId and PassKey (the identity given to the library), Folder (the ad folder; relative to
// the program's folder, used when the environment names none) and Debug (1/true/yes: write the
// diagnostics).
struct TAdSettings {
    String ProductId;
    String PassKey;
    String Folder;
    bool Debug = false;
};
const TAdSettings &AdSettings();
void ApplyAdSettings(std::string_view IniText, TAdSettings &Settings);

// The library's functions as the ad places call them.
struct TAdLibrary {
    decltype(&CT_PushInit) PushInit = CT_PushInit;
    decltype(&CT_PushGetErrorString) PushGetErrorString = CT_PushGetErrorString;
    decltype(&CT_PushGetLibError) PushGetLibError = CT_PushGetLibError;
    decltype(&CT_MgmtInit) MgmtInit = CT_MgmtInit;
    decltype(&CT_MgmtGetErrorString) MgmtGetErrorString = CT_MgmtGetErrorString;
    decltype(&CT_MgmtGetLibError) MgmtGetLibError = CT_MgmtGetLibError;
    decltype(&CT_MgmtCreateAL3) MgmtCreateAL3 = CT_MgmtCreateAL3;
    decltype(&CT_MgmtSetALCallbacks) MgmtSetALCallbacks = CT_MgmtSetALCallbacks;
    decltype(&CT_MgmtGetALStatus) MgmtGetALStatus = CT_MgmtGetALStatus;
    decltype(&CT_MgmtSetALStatus) MgmtSetALStatus = CT_MgmtSetALStatus;
    decltype(&CT_MgmtDestroyAL) MgmtDestroyAL = CT_MgmtDestroyAL;
    decltype(&CT_MgmtALClick) MgmtALClick = CT_MgmtALClick;
    decltype(&CT_MgmtALDisplayResult) MgmtALDisplayResult = CT_MgmtALDisplayResult;
    decltype(&CT_MgmtGetAdClickThroughURL) MgmtGetAdClickThroughURL = CT_MgmtGetAdClickThroughURL;
    decltype(&CT_MgmtProgress) MgmtProgress = CT_MgmtProgress;
    decltype(&CT_MgmtShutdown) MgmtShutdown = CT_MgmtShutdown;
    decltype(&CT_PushShutdown) PushShutdown = CT_PushShutdown;
    decltype(&CT_UtilReadBMZ) UtilReadBMZ = CT_UtilReadBMZ;
    decltype(&CT_UtilFreeBMZ) UtilFreeBMZ = CT_UtilFreeBMZ;
};
TAdLibrary &AdLibrary();

// One ad place. The library is given the entry's address as context, so entries never move.
struct TAdLocation {
    int32_t Handle = 0;              // the library's handle; -1 when creating it failed
    void *Image = nullptr;           // packed bitmap from CT_UtilReadBMZ, owned
    std::optional<TPalette> Palette; // built from the image's colour table
    TPanel *Panel = nullptr;
};

constexpr int AdLocationCount = 7;
// Entries in order: Banner, Button1, Button2, MicroButton1..MicroButton4.
extern std::array<TAdLocation, AdLocationCount> AdLocations;
struct TAdPlace {
    int32_t Format;
    int32_t Number;
};
constexpr std::array<TAdPlace, AdLocationCount> AdPlaces{{{1, 0}, {10, 5}, {10, 6}, {7, 1}, {7, 2}, {7, 3}, {7, 4}}};

// Starts the push and the management systems; true when both started.
bool InitAdSystem();
// Creates the seven locations on Panels (in table order) and binds the panels' click and
// mouse-move handlers.
void CreateAdLocations(const std::array<TPanel *, AdLocationCount> &Panels);
int32_t CreateAdLocation(int32_t Format, int32_t Number, TAdLocation &Entry);
bool LoadAdImage(void *Image, TAdLocation &Entry);
void FreeAdImage(TAdLocation &Entry);
void PaintAdLocation(TAdLocation &Entry);
void PumpAds();
void ShutdownAds();

// The library's callbacks.
int OnAdDisplay(int32_t Handle, void *Ad, void *Image, int32_t Kind, int32_t, int32_t, int32_t, int32_t,
                void *Context);
int OnAdClickThrough(int32_t Handle, void *Ad, void *Context);
