/*
 * Reads and writes GIF extension blocks and chooses the class that loads each one. The extension
 * list reads byte by byte until an image separator or trailer. At each introducer it steps back
 * and asks FindExtension for a class, which peeks at the label and, for application blocks, at the
 * identifier. It then creates the extension for the sub-image and lets it load. Two mutex-guarded
 * registries map labels and application identifiers to class descriptors, each holding a name, a
 * factory and a refinement function; a later registration overrides an earlier one. Graphic
 * control extensions also keep their sub-image's transparency flag and GCE pointer in step.
 */
#include "GIFExtensions.h"

#include "GIFDocument.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

// Splits an 11-character literal into the 8-byte identifier and the 3-byte authentication code;
// the literal's closing zero is not copied. For "NETSCAPE2.0", Identifier gets "NETSCAPE" and
// Authentication gets "2.0".
TGIFApplicationRec MakeApplicationRec(const char (&Text)[12])
{
    TGIFApplicationRec Rec;
    std::memcpy(Rec.Identifier, Text, 8);
    std::memcpy(Rec.Authentication, Text + 8, 3);
    return Rec;
}

// ---- sub-block helpers --------------------------------------------------------------------

// Reads one data sub-block; answers false at the zero-length terminator or the end of the stream.
static bool ReadSubBlock(TStream &Stream, uint8_t (&Block)[255], int &Size)
{
    uint8_t Length;
    // A failed read and a zero length both end the sequence, so a stream that stops before the
    // terminator counts as terminated; only a block cut short raises.
    if (Stream.Read(&Length, 1) != 1 || Length == 0)
        return false;
    if (Stream.Read(Block, Length) != Length)
        throw GIFException(sOutOfData);
    Size = Length;
    return true;
}

// Each sub-block becomes its own string, so a 600-byte text saved as three blocks reads back as
// three strings.
std::vector<String> ReadTextSubBlocks(TStream &Stream)
{
    std::vector<String> Lines;
    uint8_t Block[255];
    int Size = 0;
    while (ReadSubBlock(Stream, Block, Size))
        Lines.emplace_back(reinterpret_cast<const char *>(Block), size_t(Size));
    return Lines;
}

// Each string is cut into pieces of at most 255 bytes; a 600-byte line goes out as blocks of 255,
// 255 and 90. An empty string writes nothing, because a zero length would be read as the
// terminator.
void WriteTextSubBlocks(TStream &Stream, const std::vector<String> &Lines)
{
    for (const String &Line : Lines) {
        for (size_t Pos = 0; Pos < Line.size(); Pos += 255) {
            const size_t Piece = std::min<size_t>(255, Line.size() - Pos);
            Stream.WriteByte(uint8_t(Piece));
            Stream.WriteBuffer(Line.data() + Pos, int64_t(Piece));
        }
    }
    // Written even for an empty list, so the body always ends properly.
    Stream.WriteByte(0);
}

// ---- registries ---------------------------------------------------------------------------

namespace {

// Keeps entries in insertion order in a vector behind a mutex, so registering and looking up may
// happen on different threads; each lookup is a linear scan.
template <typename Key>
class TRegistry {
public:
    // The built-in entries come first, so any later registration of the same key overrides them.
    explicit TRegistry(std::vector<std::pair<Key, const TGIFExtensionClass *>> Initial) : FEntries(std::move(Initial)) {}
    void Register(const Key &K, const TGIFExtensionClass *Class)
    {
        std::lock_guard<std::mutex> Lock(FMutex);
        FEntries.emplace_back(K, Class);
    }
    // Searched from the most recent entry backwards, so a later registration wins.
    const TGIFExtensionClass *Find(const Key &K)
    {
        std::lock_guard<std::mutex> Lock(FMutex);
        for (auto It = FEntries.rbegin(); It != FEntries.rend(); ++It)
            if (It->first == K)
                return It->second;
        return nullptr;
    }

private:
    std::mutex FMutex;
    std::vector<std::pair<Key, const TGIFExtensionClass *>> FEntries;
};

// A function-local static is built on first use, and C++ makes that initialization thread-safe, so
// a registration from another static initializer never meets an unbuilt table.
TRegistry<uint8_t> &ExtensionRegistry()
{
    static TRegistry<uint8_t> Registry({{0x01, &TGIFTextExtension::Class},
                                        {0xF9, &TGIFGraphicControlExtension::Class},
                                        {0xFE, &TGIFCommentExtension::Class},
                                        {0xFF, &TGIFApplicationExtension::Class}});
    return Registry;
}

TRegistry<TGIFApplicationRec> &AppExtensionRegistry()
{
    // Both identifiers lead to the loop class. A loaded extension keeps the identifier it was read
    // with, because LoadBody overwrites the one set in the constructor.
    static TRegistry<TGIFApplicationRec> Registry({{MakeApplicationRec("NETSCAPE2.0"), &TGIFAppExtNSLoop::Class},
                                                   {MakeApplicationRec("ANIMEXTS1.0"), &TGIFAppExtNSLoop::Class}});
    return Registry;
}

// The refinement for fixed-label classes answers the class it was given, which ends the search in
// FindExtension at once.
const TGIFExtensionClass *SameClass(const TGIFExtensionClass *Self, TStream &)
{
    return Self;
}

// The caller owns the returned extension.
template <typename T>
TGIFExtension *CreateExtension(TGIFSubImage *SubImage)
{
    return new T(SubImage);
}

// Creates what stands in for the abstract application class: its raw blocks are kept.
TGIFExtension *CreateApplicationExtension(TGIFSubImage *SubImage)
{
    return new TGIFUnknownAppExtension(SubImage);
}

} // namespace

const TGIFExtensionClass TGIFGraphicControlExtension::Class{"TGIFGraphicControlExtension",
                                                            CreateExtension<TGIFGraphicControlExtension>, SameClass};
const TGIFExtensionClass TGIFTextExtension::Class{"TGIFTextExtension", CreateExtension<TGIFTextExtension>, SameClass};
const TGIFExtensionClass TGIFCommentExtension::Class{"TGIFCommentExtension", CreateExtension<TGIFCommentExtension>,
                                                     SameClass};
// Application-type descriptors refine by reading the identifier after the label. A registered
// class's refinement is the same function, so a second step answers that class again and the
// search stops.
const TGIFExtensionClass TGIFApplicationExtension::Class{"TGIFApplicationExtension", CreateApplicationExtension,
                                                         TGIFApplicationExtension::FindSubExtension};
const TGIFExtensionClass TGIFUnknownAppExtension::Class{"TGIFUnknownAppExtension",
                                                        CreateExtension<TGIFUnknownAppExtension>,
                                                        TGIFApplicationExtension::FindSubExtension};
const TGIFExtensionClass TGIFAppExtNSLoop::Class{"TGIFAppExtNSLoop", CreateExtension<TGIFAppExtNSLoop>,
                                                 TGIFApplicationExtension::FindSubExtension};

// Entries are never removed; registering a built-in label again replaces its class for later
// loads.
void TGIFExtension::RegisterExtension(uint8_t Label, const TGIFExtensionClass *Class)
{
    ExtensionRegistry().Register(Label, Class);
}

// Only peeks: the stream position is restored on every path. The first byte is not checked here,
// since the extension list checks the introducer before calling.
const TGIFExtensionClass *TGIFExtension::FindExtension(TStream &Stream)
{
    const int64_t Start = Stream.Position();
    uint8_t Head[2];
    if (Stream.Read(Head, 2) != 2) {
        Stream.SetPosition(Start);
        return nullptr;
    }
    const int64_t AfterLabel = Stream.Position();
    const TGIFExtensionClass *Class = ExtensionRegistry().Find(Head[1]);
    // Each refinement looks at the bytes after the label; a bounded number of steps guards
    // against registrations that refer to each other.
    for (int Step = 0; Class && Step < 8; ++Step) {
        // Each refinement starts right after the label, whatever the previous step consumed.
        Stream.SetPosition(AfterLabel);
        // For a loop block: the first step turns TGIFApplicationExtension::Class into
        // TGIFAppExtNSLoop::Class, and the second step returns it again and breaks. A null answer
        // ends the search with null.
        const TGIFExtensionClass *Sub = Class->FindSubExtension(Class, Stream);
        if (Sub == Class)
            break;
        Class = Sub;
    }
    Stream.SetPosition(Start);
    return Class;
}

// ---- extension base -----------------------------------------------------------------------

TGIFExtension::TGIFExtension(TGIFSubImage *SubImage)
    : TGIFItem(SubImage ? SubImage->Image() : nullptr), FSubImage(SubImage)
{
}

// Takes itself out of its sub-image's extension list, so the list keeps no pointer to a deleted
// item.
TGIFExtension::~TGIFExtension()
{
    if (FSubImage)
        FSubImage->Extensions().Remove(this);
}

void TGIFExtension::SaveToStream(TStream &Stream)
{
    Stream.WriteByte(bsExtensionIntroducer);
    Stream.WriteByte(GetExtensionType());
    SaveBody(Stream);
}

// Reads again the two header bytes that FindExtension only peeked at, and rejects a label that
// does not match this class.
void TGIFExtension::LoadFromStream(TStream &Stream)
{
    uint8_t Head[2];
    if (Stream.Read(Head, 2) != 2)
        throw GIFException(sOutOfData);
    if (Head[0] != bsExtensionIntroducer)
        throw GIFException(sBadExtensionLabel);
    if (Head[1] != GetExtensionType())
        throw GIFException(sBadExtensionInstance);
    LoadBody(Stream);
}

// ---- graphic control ----------------------------------------------------------------------

TGIFGraphicControlExtension::TGIFGraphicControlExtension(TGIFSubImage *SubImage) : TGIFExtension(SubImage)
{
    // The first graphic control extension created for a sub-image becomes its GCE; later ones do
    // not replace it.
    if (FSubImage && !FSubImage->FGCE)
        FSubImage->FGCE = this;
}

TGIFGraphicControlExtension::~TGIFGraphicControlExtension()
{
    if (!FSubImage)
        return;
    FSubImage->Changed();
    // The sub-image's transparency flag is cleared only when this extension had set it.
    if (Transparent())
        FSubImage->FTransparent = false;
    if (FSubImage->FGCE == this)
        FSubImage->FGCE = nullptr;
}

// Transparency is bit 0 of the packed fields and is mirrored into the sub-image's flag.
void TGIFGraphicControlExtension::SetTransparent(bool Value)
{
    if (Value)
        FGCE.PackedFields |= 0x01;
    else
        FGCE.PackedFields &= uint8_t(~0x01);
    if (FSubImage) {
        FSubImage->FTransparent = Value;
        FSubImage->Changed();
    }
}

void TGIFGraphicControlExtension::SetTransparentColorIndex(int Index)
{
    // With no sub-image or an empty color map, any index is stored as given. Otherwise an index
    // out of range, such as 20 in a 16-color map, warns and becomes 0.
    const int Count = FSubImage ? FSubImage->ActiveColorMap().Count() : 0;
    if (Count != 0 && (Index < 0 || Index >= Count)) {
        Warning(gsWarning, sBadColorIndex);
        Index = 0;
    }
    FGCE.TransparentColorIndex = uint8_t(Index);
    if (FSubImage)
        FSubImage->Changed();
}

uint32_t TGIFGraphicControlExtension::TransparentColor() const
{
    // Needs a sub-image: FSubImage is dereferenced without a check.
    return GIFColorToValue(FSubImage->ActiveColorMap().GetColor(FGCE.TransparentColorIndex));
}

void TGIFGraphicControlExtension::SetTransparentColor(uint32_t Color)
{
    // The index AddUnique answers is then checked like any other index.
    SetTransparentColorIndex(FSubImage->ActiveColorMap().AddUnique(GIFColorFromValue(Color)));
}

void TGIFGraphicControlExtension::SetUserInput(bool Value)
{
    // User input is bit 1 of the packed fields.
    if (Value)
        FGCE.PackedFields |= 0x02;
    else
        FGCE.PackedFields &= uint8_t(~0x02);
}

void TGIFGraphicControlExtension::SetDisposal(TDisposalMethod Value)
{
    // Disposal occupies bits 2 to 4, and the value is masked to three bits. Value 2 gives 2 << 2 =
    // 0x08, and the other bits are kept.
    FGCE.PackedFields = uint8_t((FGCE.PackedFields & ~0x1C) | ((int(Value) & 0x07) << 2));
}

void TGIFGraphicControlExtension::SaveBody(TStream &Stream)
{
    // The block size and the terminator are fixed by the format, whatever a damaged input held.
    const uint8_t Bytes[6] = {4, FGCE.PackedFields, uint8_t(FGCE.DelayTime), uint8_t(FGCE.DelayTime >> 8),
                              FGCE.TransparentColorIndex, 0};
    Stream.WriteBuffer(Bytes, 6);
}

void TGIFGraphicControlExtension::LoadBody(TStream &Stream)
{
    uint8_t Bytes[6] = {};
    // A short body only warns and keeps the previous values, unlike the plain text body, which
    // raises.
    if (Stream.Read(Bytes, 6) != 6) {
        Warning(gsWarning, sOutOfData);
        return;
    }
    FGCE = TGIFGCERec{Bytes[0], Bytes[1], uint16_t(Bytes[2] | (Bytes[3] << 8)), Bytes[4], Bytes[5]};
    // This only ever sets the sub-image's flag; a body without the bit leaves it unchanged.
    if (Transparent() && FSubImage)
        FSubImage->FTransparent = true;
}

// ---- plain text ---------------------------------------------------------------------------

int TGIFTextExtension::GetBounds(int Index) const
{
    // Indexes 1 to 4 select Left, Top, Width and Height, and any other index reads 0.
    switch (Index) {
    case 1: return FRec.Left;
    case 2: return FRec.Top;
    case 3: return FRec.Width;
    case 4: return FRec.Height;
    default: return 0;
    }
}

void TGIFTextExtension::SetBounds(int Index, int Value)
{
    // Clamped to 16 bits: -5 becomes 0 and 70000 becomes 65535.
    const uint16_t V = uint16_t(std::clamp(Value, 0, 0xFFFF));
    switch (Index) {
    case 1: FRec.Left = V; break;
    case 2: FRec.Top = V; break;
    case 3: FRec.Width = V; break;
    case 4: FRec.Height = V; break;
    default: break;
    }
}

int TGIFTextExtension::GetCharWidthHeight(int Index) const
{
    return Index == 1 ? FRec.CellWidth : Index == 2 ? FRec.CellHeight : 0;
}

void TGIFTextExtension::SetCharWidthHeight(int Index, int Value)
{
    // Cell sizes are clamped to a byte: 300 becomes 255.
    const uint8_t V = uint8_t(std::clamp(Value, 0, 255));
    if (Index == 1)
        FRec.CellWidth = V;
    else if (Index == 2)
        FRec.CellHeight = V;
}

int TGIFTextExtension::GetColorIndex(int Index) const
{
    return Index == 1 ? FRec.TextFGColorIndex : Index == 2 ? FRec.TextBGColorIndex : 0;
}

void TGIFTextExtension::SetColorIndex(int Index, int Value)
{
    const uint8_t V = uint8_t(std::clamp(Value, 0, 255));
    if (Index == 1)
        FRec.TextFGColorIndex = V;
    else if (Index == 2)
        FRec.TextBGColorIndex = V;
}

uint32_t TGIFTextExtension::ForegroundColor() const
{
    // This accessor and the color setters below need a sub-image, because FSubImage is used
    // without a check.
    return GIFColorToValue(FSubImage->ActiveColorMap().GetColor(FRec.TextFGColorIndex));
}

void TGIFTextExtension::SetForegroundColor(uint32_t Color)
{
    // The index AddUnique answers is narrowed to a byte, with no range check.
    FRec.TextFGColorIndex = uint8_t(FSubImage->ActiveColorMap().AddUnique(GIFColorFromValue(Color)));
}

uint32_t TGIFTextExtension::BackgroundColor() const
{
    return GIFColorToValue(FSubImage->ActiveColorMap().GetColor(FRec.TextBGColorIndex));
}

void TGIFTextExtension::SetBackgroundColor(uint32_t Color)
{
    FRec.TextBGColorIndex = uint8_t(FSubImage->ActiveColorMap().AddUnique(GIFColorFromValue(Color)));
}

void TGIFTextExtension::SaveBody(TStream &Stream)
{
    const TGIFPlainTextExtensionRec &R = FRec;
    // The block size is fixed by the format, whatever a damaged input held.
    const uint8_t Bytes[13] = {12, uint8_t(R.Left), uint8_t(R.Left >> 8), uint8_t(R.Top),
                               uint8_t(R.Top >> 8), uint8_t(R.Width), uint8_t(R.Width >> 8), uint8_t(R.Height),
                               uint8_t(R.Height >> 8), R.CellWidth, R.CellHeight, R.TextFGColorIndex,
                               R.TextBGColorIndex};
    Stream.WriteBuffer(Bytes, 13);
    WriteTextSubBlocks(Stream, Text);
}

void TGIFTextExtension::LoadBody(TStream &Stream)
{
    uint8_t B[13];
    // A short header raises, and the text sub-blocks are not read.
    if (Stream.Read(B, 13) != 13)
        throw GIFException(sOutOfData);
    FRec = TGIFPlainTextExtensionRec{B[0],
                                     uint16_t(B[1] | (B[2] << 8)),
                                     uint16_t(B[3] | (B[4] << 8)),
                                     uint16_t(B[5] | (B[6] << 8)),
                                     uint16_t(B[7] | (B[8] << 8)),
                                     B[9], B[10], B[11], B[12]};
    Text = ReadTextSubBlocks(Stream);
}

// ---- comment ------------------------------------------------------------------------------

void TGIFCommentExtension::SaveBody(TStream &Stream)
{
    WriteTextSubBlocks(Stream, Text);
}

void TGIFCommentExtension::LoadBody(TStream &Stream)
{
    Text = ReadTextSubBlocks(Stream);
}

// ---- application --------------------------------------------------------------------------

static void CopyPadded(char *Target, size_t Size, const String &Value)
{
    std::memset(Target, ' ', Size);
    // Pads with spaces and truncates: "AB" written into 8 bytes gives "AB" and six spaces, and
    // nothing longer than Size is copied; no terminator is written.
    std::memcpy(Target, Value.data(), std::min(Size, Value.size()));
}

void TGIFApplicationExtension::SetIdentifier(const String &Value)
{
    CopyPadded(FIdent.Identifier, 8, Value);
}

void TGIFApplicationExtension::SetAuthentication(const String &Value)
{
    CopyPadded(FIdent.Authentication, 3, Value);
}

void TGIFApplicationExtension::RegisterExtension(const TGIFApplicationRec &Identifier, const TGIFExtensionClass *Class)
{
    AppExtensionRegistry().Register(Identifier, Class);
}

const TGIFExtensionClass *TGIFApplicationExtension::FindSubExtension(const TGIFExtensionClass *, TStream &Stream)
{
    uint8_t Size;
    // After a short read the unknown class is chosen, so the load itself reports the missing data.
    if (Stream.Read(&Size, 1) != 1)
        return &TGIFUnknownAppExtension::Class;
    if (Size == 10) {
        uint8_t Skip[10];
        // If the 10 bytes are missing, null is returned, and the extension list raises "unknown
        // extension".
        return Stream.Read(Skip, 10) == 10 ? &TGIFUnknownAppExtension::Class : nullptr;
    }
    // A block longer than 11 bytes is looked up by its first 11; what follows is skipped on load.
    // Other sizes are rejected by the load itself, so no class is ever left without a body reader.
    TGIFApplicationRec Rec;
    if (Size < 11 || Stream.Read(&Rec, 11) != 11)
        return &TGIFUnknownAppExtension::Class;
    // An unregistered identifier falls back to the unknown class, which keeps the raw blocks.
    const TGIFExtensionClass *Class = AppExtensionRegistry().Find(Rec);
    return Class ? Class : &TGIFUnknownAppExtension::Class;
}

void TGIFApplicationExtension::SaveBody(TStream &Stream)
{
    // The block size is always written as 11, so a 10-byte or longer identifier block loaded
    // earlier is saved in the 11-byte form.
    Stream.WriteByte(11);
    Stream.WriteBuffer(&FIdent, 11);
    SaveData(Stream);
}

void TGIFApplicationExtension::LoadBody(TStream &Stream)
{
    uint8_t Size;
    if (Stream.Read(&Size, 1) != 1)
        throw GIFException(sOutOfData);
    if (Size < 10)
        throw GIFException(sBadBlockSize);
    // A 10-byte block (an old identifier form) reads one byte too many and steps back over it.
    FIdent = TGIFApplicationRec{};
    if (Stream.Read(&FIdent, 11) != 11)
        throw GIFException(sOutOfData);
    // A size of 14 skips 3 bytes; a size of 10 gives -1, the step back.
    const int64_t Extra = int64_t(Size) - 11;
    if (Extra > Stream.Remaining())
        throw GIFException(sOutOfData);
    Stream.Seek(Extra, soCurrent);
    LoadData(Stream);
}

// ---- unknown application ------------------------------------------------------------------

void TGIFUnknownAppExtension::SaveData(TStream &Stream)
{
    // Blocks are written back as they were read, each with its length, then the terminator.
    for (const TGIFBlock &Block : Blocks) {
        Stream.WriteByte(uint8_t(Block.Data.size()));
        Stream.WriteBuffer(Block.Data.data(), int64_t(Block.Data.size()));
    }
    Stream.WriteByte(0);
}

void TGIFUnknownAppExtension::LoadData(TStream &Stream)
{
    // Earlier blocks are dropped, so loading again does not append.
    Blocks.clear();
    uint8_t Block[255];
    int Size = 0;
    while (ReadSubBlock(Stream, Block, Size))
        Blocks.push_back(TGIFBlock{std::vector<uint8_t>(Block, Block + Size)});
}

// ---- loop -----------------------------------------------------------------------------------

TGIFAppExtNSLoop::TGIFAppExtNSLoop(TGIFSubImage *SubImage) : TGIFApplicationExtension(SubImage)
{
    // A new loop extension identifies as NETSCAPE2.0 until a load replaces the identifier.
    FIdent = MakeApplicationRec("NETSCAPE2.0");
}

void TGIFAppExtNSLoop::SaveData(TStream &Stream)
{
    // Sub-block 1 holds the loop count, little-endian: Loops 0 gives 03 01 00 00. It is written
    // whatever HasLoops says.
    const uint8_t LoopBlock[4] = {3, 1, uint8_t(Loops), uint8_t(Loops >> 8)};
    Stream.WriteBuffer(LoopBlock, 4);
    // Sub-block 2 with the buffer size is sent only when it is nonzero.
    if (BufferSize > 0) {
        const uint8_t SizeBlock[6] = {5, 2, uint8_t(BufferSize), uint8_t(BufferSize >> 8), uint8_t(BufferSize >> 16),
                                      uint8_t(BufferSize >> 24)};
        Stream.WriteBuffer(SizeBlock, 6);
    }
    Stream.WriteByte(0);
}

void TGIFAppExtNSLoop::LoadData(TStream &Stream)
{
    uint8_t B[255];
    int Size = 0;
    while (ReadSubBlock(Stream, B, Size)) {
        // The low three bits of the first byte select the sub-block kind; unknown kinds are
        // skipped, and a known kind that is too short raises.
        switch (B[0] & 7) {
        case 1:
            if (Size < 3)
                throw GIFException(sInvalidData);
            Loops = uint16_t(B[1] | (B[2] << 8));
            HasLoops = true;
            break;
        case 2:
            if (Size < 5)
                throw GIFException(sInvalidData);
            BufferSize = uint32_t(B[1]) | (uint32_t(B[2]) << 8) | (uint32_t(B[3]) << 16) | (uint32_t(B[4]) << 24);
            HasBufferSize = true;
            break;
        default:
            break;
        }
    }
}

// ---- extension list -----------------------------------------------------------------------

void TGIFExtensionList::LoadFromStream(TStream &Stream, TGIFSubImage *SubImage)
{
    uint8_t B;
    bool HaveByte = Stream.Read(&B, 1) == 1;
    // The byte that stops the loop, whether a separator, a trailer or a stray byte after the
    // warning, is pushed back after the loop for the caller. At the end of the stream nothing is
    // pushed back.
    while (HaveByte && B != bsImageSeparator && B != bsTrailer) {
        if (B != bsExtensionIntroducer) {
            Warning(gsWarning, sBadExtensionLabel);
            break;
        }
        // Steps back so that FindExtension and the extension's own load both see the introducer.
        Stream.Seek(-1, soCurrent);
        const TGIFExtensionClass *Class = TGIFExtension::FindExtension(Stream);
        if (!Class)
            throw GIFException(sUnknownExtension);
        TGIFExtension *Extension = Class->Create(SubImage);
        try {
            Extension->LoadFromStream(Stream);
        } catch (...) {
            // An extension whose load fails is deleted and never added, so the list holds only
            // fully loaded items.
            delete Extension;
            throw;
        }
        Add(Extension);
        HaveByte = Stream.Read(&B, 1) == 1;
    }
    if (HaveByte)
        Stream.Seek(-1, soCurrent);
}
