// The extension blocks of a frame (graphic control, plain text, comment, application) and the two
// registries that choose the class of an extension while a stream is read.
#pragma once

#include "GIFItem.h"

#include <vector>

class TGIFSubImage;
class TGIFExtension;

// A class reference for extensions: how to create one and how to refine the choice once the
// label byte has been read (an application extension looks at its identifier).
struct TGIFExtensionClass {
    const char *Name;
    TGIFExtension *(*Create)(TGIFSubImage *SubImage);
    // Answers the class to use for the extension at the stream's position (just after its
    // label); Self when no refinement applies, nullptr when none fits.
    const TGIFExtensionClass *(*FindSubExtension)(const TGIFExtensionClass *Self, TStream &Stream);
};

class TGIFExtension : public TGIFItem {
public:
    explicit TGIFExtension(TGIFSubImage *SubImage);
    // Removes itself from its sub-image's extension list.
    ~TGIFExtension() override;

    TGIFSubImage *SubImage() const { return FSubImage; }
    virtual uint8_t GetExtensionType() const = 0;
    virtual const TGIFExtensionClass &ClassRef() const = 0;
    TGIFVersion GetVersion() const override { return gv89a; }

    // Introducer 0x21, the label, then the body of the kind.
    void SaveToStream(TStream &Stream) override;
    // Checks introducer and label, then reads the body.
    void LoadFromStream(TStream &Stream) override;

    // Extension registry: label byte -> class; later registrations win.
    static void RegisterExtension(uint8_t Label, const TGIFExtensionClass *Class);
    // The class for the extension whose introducer is at the stream's position (nullptr when
    // none); the position is unchanged afterwards.
    static const TGIFExtensionClass *FindExtension(TStream &Stream);

protected:
    virtual void SaveBody(TStream &Stream) = 0;
    virtual void LoadBody(TStream &Stream) = 0;

    TGIFSubImage *FSubImage;
};

class TGIFGraphicControlExtension : public TGIFExtension {
public:
    static const TGIFExtensionClass Class;
    // Becomes the sub-image's GraphicControlExtension when it has none yet; the caller still
    // adds it to the extension list.
    explicit TGIFGraphicControlExtension(TGIFSubImage *SubImage);
    ~TGIFGraphicControlExtension() override;
    uint8_t GetExtensionType() const override { return 0xF9; }
    const TGIFExtensionClass &ClassRef() const override { return Class; }

    const TGIFGCERec &Record() const { return FGCE; }
    bool Transparent() const { return (FGCE.PackedFields & 0x01) != 0; }
    void SetTransparent(bool Value);
    uint8_t TransparentColorIndex() const { return FGCE.TransparentColorIndex; }
    void SetTransparentColorIndex(int Index);
    uint32_t TransparentColor() const;
    void SetTransparentColor(uint32_t Color);
    uint16_t Delay() const { return FGCE.DelayTime; }
    void SetDelay(uint16_t Value) { FGCE.DelayTime = Value; }
    bool UserInput() const { return (FGCE.PackedFields & 0x02) != 0; }
    void SetUserInput(bool Value);
    TDisposalMethod Disposal() const { return TDisposalMethod((FGCE.PackedFields >> 2) & 0x07); }
    // The raw 3-bit disposal field, which a file may set beyond the four known methods.
    int DisposalBits() const { return (FGCE.PackedFields >> 2) & 0x07; }
    void SetDisposal(TDisposalMethod Value);

protected:
    void SaveBody(TStream &Stream) override;
    void LoadBody(TStream &Stream) override;

private:
    TGIFGCERec FGCE;
};

class TGIFTextExtension : public TGIFExtension {
public:
    static const TGIFExtensionClass Class;
    explicit TGIFTextExtension(TGIFSubImage *SubImage) : TGIFExtension(SubImage) {}
    uint8_t GetExtensionType() const override { return 0x01; }
    const TGIFExtensionClass &ClassRef() const override { return Class; }

    const TGIFPlainTextExtensionRec &Record() const { return FRec; }
    // 1 = left, 2 = top, 3 = width, 4 = height of the text grid.
    int GetBounds(int Index) const;
    void SetBounds(int Index, int Value);
    // 1 = cell width, 2 = cell height.
    int GetCharWidthHeight(int Index) const;
    void SetCharWidthHeight(int Index, int Value);
    // 1 = foreground, 2 = background.
    int GetColorIndex(int Index) const;
    void SetColorIndex(int Index, int Value);
    uint32_t ForegroundColor() const;
    void SetForegroundColor(uint32_t Color);
    uint32_t BackgroundColor() const;
    void SetBackgroundColor(uint32_t Color);

    std::vector<String> Text;

protected:
    void SaveBody(TStream &Stream) override;
    void LoadBody(TStream &Stream) override;

private:
    TGIFPlainTextExtensionRec FRec;
};

class TGIFCommentExtension : public TGIFExtension {
public:
    static const TGIFExtensionClass Class;
    explicit TGIFCommentExtension(TGIFSubImage *SubImage) : TGIFExtension(SubImage) {}
    uint8_t GetExtensionType() const override { return 0xFE; }
    const TGIFExtensionClass &ClassRef() const override { return Class; }

    std::vector<String> Text;

protected:
    void SaveBody(TStream &Stream) override;
    void LoadBody(TStream &Stream) override;
};

class TGIFApplicationExtension : public TGIFExtension {
public:
    static const TGIFExtensionClass Class;
    explicit TGIFApplicationExtension(TGIFSubImage *SubImage) : TGIFExtension(SubImage) {}
    uint8_t GetExtensionType() const override { return 0xFF; }

    const TGIFApplicationRec &Record() const { return FIdent; }
    String Identifier() const { return String(FIdent.Identifier, 8); }
    // The first 8 characters, a shorter value padded with spaces.
    void SetIdentifier(const String &Value);
    String Authentication() const { return String(FIdent.Authentication, 3); }
    // The first 3 characters, a shorter value padded with spaces.
    void SetAuthentication(const String &Value);

    // Application registry: identifier record -> class; later registrations win.
    static void RegisterExtension(const TGIFApplicationRec &Identifier, const TGIFExtensionClass *Class);
    static const TGIFExtensionClass *FindSubExtension(const TGIFExtensionClass *Self, TStream &Stream);

protected:
    virtual void SaveData(TStream &Stream) = 0;
    virtual void LoadData(TStream &Stream) = 0;
    void SaveBody(TStream &Stream) override;
    void LoadBody(TStream &Stream) override;

    TGIFApplicationRec FIdent;
};

// One raw data sub-block (1..255 bytes).
struct TGIFBlock {
    std::vector<uint8_t> Data;
};

// An application extension nobody registered: its data sub-blocks are kept as they were read.
class TGIFUnknownAppExtension : public TGIFApplicationExtension {
public:
    static const TGIFExtensionClass Class;
    explicit TGIFUnknownAppExtension(TGIFSubImage *SubImage) : TGIFApplicationExtension(SubImage) {}
    const TGIFExtensionClass &ClassRef() const override { return Class; }

    std::vector<TGIFBlock> Blocks;

protected:
    void SaveData(TStream &Stream) override;
    void LoadData(TStream &Stream) override;
};

// The loop extension ("NETSCAPE2.0"): Loops 0 means forever.
class TGIFAppExtNSLoop : public TGIFApplicationExtension {
public:
    static const TGIFExtensionClass Class;
    explicit TGIFAppExtNSLoop(TGIFSubImage *SubImage);
    const TGIFExtensionClass &ClassRef() const override { return Class; }

    uint16_t Loops = 0;
    uint32_t BufferSize = 0;
    // Whether the loaded data held a loop count / a buffer size.
    bool HasLoops = false;
    bool HasBufferSize = false;

protected:
    void SaveData(TStream &Stream) override;
    void LoadData(TStream &Stream) override;
};

class TGIFExtensionList : public TGIFList {
public:
    explicit TGIFExtensionList(TGIFDocument *Image) : TGIFList(Image) {}
    TGIFExtension *GetExtension(int Index) const { return static_cast<TGIFExtension *>(GetItem(Index)); }
    void SetExtension(int Index, TGIFExtension *Extension) { SetItem(Index, Extension); }
    // Reads the extensions up to the next image descriptor or trailer.
    void LoadFromStream(TStream &Stream, TGIFSubImage *SubImage);
};

// Reads data sub-blocks up to the zero-length terminator (or the end of the stream); each becomes
// one line. A sub-block longer than the rest of the stream raises "Premature end of data".
std::vector<String> ReadTextSubBlocks(TStream &Stream);
// Writes each line as sub-blocks of at most 255 bytes (empty lines write nothing), then a zero byte.
void WriteTextSubBlocks(TStream &Stream, const std::vector<String> &Lines);
