/* libtsad: the ad library of Plakora.
 *
 * It serves house ads from the installation's ad folder (no network): a manifest names, per
 * format code, the image files and click-through addresses of the ads. The program registers one
 * ad location per ad place, pumps the library with CT_MgmtProgress from its user-interface
 * thread, and the library calls the location's callbacks from within its own calls, on the
 * caller's thread: the display callback when a new ad is ready (content kind 4), the
 * click-through callback in answer to CT_MgmtALClick.
 *
 * The ad folder is the folder named by the environment variable TSAD_AD_FOLDER, else the folder
 * "ads" beside the running program. Its manifest, "ads.manifest", is a text of lines:
 *
 *     product <product identifier> <SHA-256 of the pass key, 64 hex digits>
 *     rotate <number of CT_MgmtProgress calls an ad stays on, 1..100000>
 *     ad <format code> <image file> [<click-through URL>]
 *
 * Blank lines and lines beginning with '#' are ignored. Image files are PNG or BMP, at most
 * 256 KiB and 1024x1024 pixels, named by a plain file name inside the folder. A line or file that
 * does not pass these checks is skipped; what was wrong is kept as the library's last error text
 * and written to standard error.
 *
 * Results: 0 for success, else one of the CT_E... codes; CT_MgmtCreateAL3 answers a handle (never
 * 0) or -1. Handles other than those answered by CT_MgmtCreateAL3 are refused with CT_EBADHANDLE.
 */
#ifndef TSAD_H
#define TSAD_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CT_OK 0
#define CT_ENOTINIT 1        /* the system was not started, or was shut down */
#define CT_EAGAIN 2          /* the system was started already */
#define CT_EIDENTITY 3       /* product identifier or pass key not accepted */
#define CT_ENOADS 4          /* no ad folder, or its manifest cannot be used */
#define CT_EBADHANDLE 5      /* not the handle of a live location */
#define CT_EBADARG 6         /* an argument out of range */
#define CT_EBADRECORD 7      /* a callback record of the wrong size or with unknown flags */
#define CT_ETOOMANY 8        /* no room for another location */

/* Status word of a location: bit 0 belongs to the program (set while it uses the location),
 * bit 31 is set by the library once an ad is ready for the location. */
#define CT_STATUS_INUSE 0x00000001u
#define CT_STATUS_ADREADY 0x80000000u

/* Content kind of a delivery: an image read with CT_UtilReadBMZ. */
#define CT_CONTENT_IMAGE 4

/* Display callback: location handle, ad reference (for CT_MgmtGetAdClickThroughURL), image
 * reference (for CT_UtilReadBMZ), content kind, image width, image height, two reserved values
 * (0), the context of the callback record. Its result is not used by the library. */
typedef int (*CT_DisplayCallback)(int32_t handle, void *ad, void *image, int32_t kind, int32_t width,
                                  int32_t height, int32_t reserved1, int32_t reserved2, void *context);
/* Click-through callback: location handle, ad reference, the context of the callback record. */
typedef int (*CT_ClickThroughCallback)(int32_t handle, void *ad, void *context);

/* The callback record given to CT_MgmtSetALCallbacks; the library copies what it keeps.
 *
 * The fields keep their order and meaning on every platform: two 32-bit words, then words that
 * may carry addresses, which are pointer-sized. On 64-bit Linux (LP64) the layout is
 *
 *     offset   0  uint32  size         sizeof(CT_ALCallbacks) = 104
 *     offset   4  uint32  flags        CT_CB_DISPLAY | CT_CB_CLICKTHROUGH = 0x11
 *     offset   8  pointer display callback
 *     offset  16  pointer its context
 *     offset  24  6 pointer-sized words, zero
 *     offset  72  pointer click-through callback
 *     offset  80  pointer its context
 *     offset  88  2 pointer-sized words, zero
 *
 * (on a 32-bit platform the same declaration gives 56 bytes with the click-through callback at
 * offset 40). */
#define CT_CB_DISPLAY 0x01u
#define CT_CB_CLICKTHROUGH 0x10u

typedef struct CT_ALCallbacks {
    uint32_t size;
    uint32_t flags;
    CT_DisplayCallback display;
    void *displayContext;
    void *reserved1[6];
    CT_ClickThroughCallback clickThrough;
    void *clickThroughContext;
    void *reserved2[2];
} CT_ALCallbacks;

#if defined(__LP64__) && defined(__cplusplus)
static_assert(sizeof(CT_ALCallbacks) == 104, "callback record layout");
static_assert(offsetof(CT_ALCallbacks, clickThrough) == 72, "callback record layout");
#elif defined(__LP64__)
_Static_assert(sizeof(CT_ALCallbacks) == 104, "callback record layout");
_Static_assert(offsetof(CT_ALCallbacks, clickThrough) == 72, "callback record layout");
#endif

/* Ad images (CT_UtilReadBMZ) are packed device-independent bitmaps: a 40-byte BITMAPINFOHEADER
 * (size 40 at offset 0, width at 4, height at 8 (positive: rows bottom-up), planes 1 at 12, bits
 * per pixel 8 at 14, compression 0 at 16, size of the pixels at 20, colours used at 32), the
 * colour table of 4 bytes per entry (blue, green, red, 0) with as many entries as colours used
 * (256 when that is 0), then the rows, each padded to a multiple of 4 bytes. */

int32_t CT_PushInit(const char *product, const char *passKey, int32_t mode);
const char *CT_PushGetErrorString(int32_t code);
const char *CT_PushGetLibError(void);
int32_t CT_PushShutdown(void);

int32_t CT_MgmtInit(const char *product, const char *passKey, int32_t mode);
const char *CT_MgmtGetErrorString(int32_t code);
const char *CT_MgmtGetLibError(void);
/* format: address of the format code; the four constants are 1, 1, 2 and 0 (others are
 * refused); location: the place's number, 0..63, one location per number. */
int32_t CT_MgmtCreateAL3(const int32_t *format, int32_t a, int32_t b, int32_t c, int32_t location, int32_t d);
int32_t CT_MgmtSetALCallbacks(int32_t handle, const CT_ALCallbacks *callbacks);
uint32_t CT_MgmtGetALStatus(int32_t handle);  /* 0 for an unknown handle */
int32_t CT_MgmtSetALStatus(int32_t handle, uint32_t status);  /* bit 31 stays the library's */
int32_t CT_MgmtDestroyAL(int32_t handle);
int32_t CT_MgmtALClick(int32_t handle);
int32_t CT_MgmtALDisplayResult(int32_t handle, int32_t result);  /* 0 shown, 1 in part, 3 not */
const char *CT_MgmtGetAdClickThroughURL(void *ad);  /* null when the ad has none */
int32_t CT_MgmtProgress(void);
int32_t CT_MgmtShutdown(void);

void *CT_UtilReadBMZ(void *image);  /* a new packed bitmap, or null */
void CT_UtilFreeBMZ(void *bitmap);

#ifdef __cplusplus
}
#endif

#endif
