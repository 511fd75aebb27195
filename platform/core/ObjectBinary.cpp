/*
 * Encodes and decodes the tagged values of a binary component stream: each value is a one-byte
 * TValueType tag and then a payload laid out by that tag, with multi-byte numbers stored
 * little-endian. TBinaryObjectReader checks every count against the bytes left in the stream
 * (Need) before it reads or allocates, and raises EReadError carrying the stream offset. Its Skip
 * methods walk over values, property lists and whole components without interpreting them, and
 * TDepthGuard bounds how deep they nest. TBinaryObjectWriter writes the same layouts, picking the
 * narrowest integer and string forms that fit. The file also holds the 80-bit extended float
 * conversions and two text conversions.
 */
#include "ObjectBinary.h"

#include <cmath>
#include <cstring>

// ---- 80-bit extended floats ------------------------------------------------------------------

void LongDoubleToExtended(long double Value, uint8_t Bytes[10])
{
    // The ten bytes are a 64-bit mantissa with an explicit integer bit (bytes 0 to 7), then a
    // 15-bit exponent biased by 16383 with the sign in the top bit (bytes 8 and 9). Zero,
    // including negative zero, keeps both fields at 0 and only sets the sign.
    uint64_t Mantissa = 0;
    int Exponent = 0;
    const bool Negative = std::signbit(Value);
    // An all-ones exponent marks NaN and infinity; NaN sets the top two mantissa bits, infinity
    // only the integer bit.
    if (std::isnan(Value)) {
        Exponent = 0x7FFF;
        Mantissa = 0xC000000000000000ull;
    } else if (std::isinf(Value)) {
        Exponent = 0x7FFF;
        Mantissa = 0x8000000000000000ull;
    } else if (Value != 0) {
        int E = 0;
        // frexp gives Value = M * 2^E with M in [0.5, 1), so Value = (2M) * 2^(E-1). Shifting M by
        // 64 bits sets bit 63 as the integer bit. Example: 1.0 gives M = 0.5 and E = 1, so the
        // mantissa is 0x8000000000000000 and the exponent is 16383.
        const long double M = std::frexp(std::fabs(Value), &E); // [0.5, 1)
        Mantissa = uint64_t(std::ldexp(M, 64));
        Exponent = E - 1 + 16383;
        // A stored exponent of 0 stands for 1 - 16383, so the mantissa is shifted right by the
        // shortfall to keep the value. Past 63 bits, nothing is left.
        if (Exponent <= 0) { // too small for a normal number
            const int Shift = 1 - Exponent;
            Mantissa = Shift < 64 ? Mantissa >> Shift : 0;
            Exponent = 0;
        } else if (Exponent >= 0x7FFF) {
            Exponent = 0x7FFF;
            Mantissa = 0x8000000000000000ull;
        }
    }
    for (int I = 0; I < 8; ++I)
        Bytes[I] = uint8_t(Mantissa >> (8 * I));
    const unsigned Top = unsigned(Exponent) | (Negative ? 0x8000u : 0u);
    Bytes[8] = uint8_t(Top);
    Bytes[9] = uint8_t(Top >> 8);
}

long double ExtendedToLongDouble(const uint8_t Bytes[10])
{
    uint64_t Mantissa = 0;
    for (int I = 7; I >= 0; --I)
        Mantissa = (Mantissa << 8) | Bytes[I];
    const unsigned Top = unsigned(Bytes[8]) | (unsigned(Bytes[9]) << 8);
    const int Exponent = int(Top & 0x7FFF);
    const bool Negative = (Top & 0x8000) != 0;
    long double Value;
    // With an all-ones exponent, shifting out the integer bit leaves zero only for infinity; any
    // other fraction bit means NaN.
    if (Exponent == 0x7FFF)
        Value = (Mantissa << 1) == 0 ? HUGE_VALL : NAN;
    else
        Value = std::ldexp((long double)Mantissa, (Exponent == 0 ? 1 : Exponent) - 16383 - 63);
    return Negative ? -Value : Value;
}

// ---- Text encodings --------------------------------------------------------------------------

String Utf16ToAnsi(const std::u16string &Text)
{
    String Result;
    Result.reserve(Text.size());
    // Code units below 256 map to the same byte and all others become '?'. A surrogate pair
    // therefore turns into two '?' characters.
    for (char16_t C : Text)
        Result += C < 256 ? char(C) : '?';
    return Result;
}

std::u16string Utf8ToUtf16(std::string_view Text)
{
    std::u16string Result;
    size_t I = 0;
    while (I < Text.size()) {
        const unsigned char B = Text[I];
        // The lead byte sets the count of continuation bytes: 0xxxxxxx gives 0, 110xxxxx gives 1,
        // 1110xxxx gives 2 and 11110xxx gives 3. A stray continuation byte or 0xF8 and above gives
        // -1.
        const int Extra = B < 0x80 ? 0 : (B >> 5) == 6 ? 1 : (B >> 4) == 14 ? 2 : (B >> 3) == 30 ? 3 : -1;
        uint32_t Code = Extra == 0 ? B : Extra == 1 ? (B & 0x1F) : Extra == 2 ? (B & 0x0F) : (B & 0x07);
        // All continuation bytes must fit inside Text; each must match 10xxxxxx and adds six bits
        // to Code.
        bool Valid = Extra >= 0 && I + size_t(Extra) < Text.size();
        for (int K = 1; Valid && K <= Extra; ++K) {
            const unsigned char Next = Text[I + size_t(K)];
            Valid = (Next & 0xC0) == 0x80;
            Code = (Code << 6) | (Next & 0x3F);
        }
        // A bad sequence costs one '?' and moves forward by one byte only, so decoding picks up
        // again at the next byte.
        if (!Valid || Code > 0x10FFFF) {
            Result += u'?';
            ++I;
            continue;
        }
        I += size_t(Extra) + 1;
        // Code points above the BMP become a surrogate pair. Example: U+1F600 minus 0x10000 is
        // 0xF600, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (Code >= 0x10000) {
            Code -= 0x10000;
            Result += char16_t(0xD800 + (Code >> 10));
            Result += char16_t(0xDC00 + (Code & 0x3FF));
        } else {
            Result += char16_t(Code);
        }
    }
    return Result;
}

// ---- Reading ---------------------------------------------------------------------------------

namespace {

// Bounds the nesting of lists, collections and components so a hostile stream cannot exhaust
// the stack.
class TDepthGuard {
public:
    TDepthGuard(int &Depth, TBinaryObjectReader &Reader) : FDepth(Depth)
    {
        // The counter is put back before Error throws, because a constructor that throws leaves no
        // destructor to undo the increment.
        if (++FDepth > 200) {
            --FDepth;
            Reader.Error("Values nested too deeply");
        }
    }
    ~TDepthGuard() { --FDepth; }

private:
    int &FDepth;
};

template <class T>
T LittleEndian(const uint8_t *B, int Size)
{
    // Byte 0 is the least significant. Casting to a narrow signed T gives its two's-complement
    // value, so the bytes FE FF as int16_t read as -2.
    uint64_t V = 0;
    for (int I = Size - 1; I >= 0; --I)
        V = (V << 8) | B[I];
    return T(V);
}

} // namespace

TBinaryObjectReader::TBinaryObjectReader(TStream &Stream) : FStream(Stream) {}

void TBinaryObjectReader::Error(const String &Message)
{
    throw EReadError(Message + " at offset " + IntToStr(FStream.Position()));
}

void TBinaryObjectReader::Need(int64_t Count)
{
    // Every length taken from the stream passes through here before its bytes are read or a buffer
    // sized. A damaged count therefore stops with "Stream ends early" instead of reading past the
    // end or allocating beyond what the stream holds.
    if (Count < 0 || Count > FStream.Remaining())
        Error("Stream ends early");
}

int64_t TBinaryObjectReader::ReadLength()
{
    Need(4);
    const int32_t Length = FStream.ReadInt32();
    // The length is a signed 32-bit field, so a value with the top bit set is rejected here rather
    // than becoming a huge count.
    if (Length < 0)
        Error("Negative length " + IntToStr(Length));
    Need(Length);
    return Length;
}

void TBinaryObjectReader::ReadSignature()
{
    char Signature[4];
    // This throws EReadError directly, without an offset, when fewer than four bytes remain or
    // they differ from FilerSignature.
    if (FStream.Remaining() < 4 || FStream.Read(Signature, 4) != 4 ||
        std::memcmp(Signature, FilerSignature, 4) != 0)
        throw EReadError("Invalid stream format: no TPF0 signature");
}

TValueType TBinaryObjectReader::ReadValue()
{
    Need(1);
    const uint8_t Tag = FStream.ReadByte();
    // The reader steps back before raising so that the reported offset is the offset of the bad
    // tag byte itself.
    if (Tag > vaQWord) {
        FStream.Seek(-1, soCurrent);
        Error("Unknown value type " + IntToStr(Tag));
    }
    return TValueType(Tag);
}

// Peeks at the next tag, which must be a valid one, and leaves the position unchanged.
TValueType TBinaryObjectReader::NextValue()
{
    const TValueType Tag = ReadValue();
    FStream.Seek(-1, soCurrent);
    return Tag;
}

bool TBinaryObjectReader::EndOfList()
{
    // Looks only for the vaNull terminator byte and does not validate other tags; reading them is
    // left to the caller.
    Need(1);
    const uint8_t Next = FStream.ReadByte();
    FStream.Seek(-1, soCurrent);
    return Next == vaNull;
}

void TBinaryObjectReader::CheckValue(TValueType Expected)
{
    const TValueType Tag = ReadValue();
    if (Tag != Expected) {
        FStream.Seek(-1, soCurrent);
        Error("Unexpected value type " + IntToStr(Tag) + " (expected " + IntToStr(Expected) + ")");
    }
}

void TBinaryObjectReader::ReadListEnd()
{
    CheckValue(vaNull);
}

void TBinaryObjectReader::BeginComponent(uint8_t &Flags, int &ChildPos, String &ClassName, String &ObjectName)
{
    Flags = 0;
    ChildPos = 0;
    Need(1);
    const uint8_t Prefix = FStream.ReadByte();
    // A first byte with high nibble F is a flags prefix whose low nibble holds the flags. Any
    // other byte is already the class name's length, so the reader steps back to read it as part
    // of the name.
    if ((Prefix & 0xF0) == 0xF0) {
        Flags = Prefix & 0x0F;
        if (Flags & ffChildPos) {
            const TValueType Tag = ReadValue();
            // A child position may only be stored as an 8-, 16- or 32-bit integer.
            if (Tag != vaInt8 && Tag != vaInt16 && Tag != vaInt32)
                Error("Invalid child position");
            ChildPos = int(ReadIntegerValue(Tag));
        }
    } else {
        FStream.Seek(-1, soCurrent);
    }
    ClassName = ReadStr();
    if (ClassName.empty())
        Error("Empty class name");
    ObjectName = ReadStr();
}

String TBinaryObjectReader::ReadStr()
{
    Need(1);
    // A short string has a single length byte, so it is 0 to 255 bytes long.
    const uint8_t Length = FStream.ReadByte();
    Need(Length);
    String S(Length, '\0');
    FStream.ReadBuffer(S.data(), Length);
    return S;
}

int64_t TBinaryObjectReader::ReadIntegerValue(TValueType Tag)
{
    int Size;
    switch (Tag) {
    // The tag sets the payload width. Example: vaInt16 with the bytes 34 12 reads as 0x1234, which
    // is 4660.
    case vaInt8: Size = 1; break;
    case vaInt16: Size = 2; break;
    case vaInt32: Size = 4; break;
    case vaInt64: case vaQWord: Size = 8; break;
    default: Error("Integer expected");
    }
    Need(Size);
    uint8_t B[8];
    FStream.ReadBuffer(B, Size);
    switch (Size) {
    case 1: return int8_t(B[0]);
    case 2: return LittleEndian<int16_t>(B, 2);
    case 4: return LittleEndian<int32_t>(B, 4);
    default: {
        const uint64_t U = LittleEndian<uint64_t>(B, 8);
        // vaQWord is unsigned on disk, so values that do not fit in int64_t are refused.
        if (Tag == vaQWord && U > uint64_t(INT64_MAX))
            Error("Integer out of range");
        return int64_t(U);
    }
    }
}

String TBinaryObjectReader::ReadStringValue(TValueType Tag)
{
    int64_t Length;
    // vaString has a one-byte length, while vaLString and vaUTF8String have a 32-bit length. The
    // bytes are returned as they are, without decoding.
    if (Tag == vaString) {
        Need(1);
        Length = FStream.ReadByte();
        Need(Length);
    } else if (Tag == vaLString || Tag == vaUTF8String) {
        Length = ReadLength();
    } else {
        Error("String expected");
    }
    String S(size_t(Length), '\0');
    FStream.ReadBuffer(S.data(), Length);
    return S;
}

std::u16string TBinaryObjectReader::ReadWideStringValue()
{
    Need(4);
    const int32_t Count = FStream.ReadInt32();
    if (Count < 0)
        Error("Negative length " + IntToStr(Count));
    // Count is in UTF-16 units, so two bytes each; the product is formed in 64 bits so that a
    // large count cannot overflow.
    Need(int64_t(Count) * 2);
    std::u16string S(size_t(Count), u'\0');
    for (char16_t &C : S)
        C = char16_t(FStream.ReadWord());
    return S;
}

long double TBinaryObjectReader::ReadFloatValue(TValueType Tag)
{
    uint8_t B[10];
    switch (Tag) {
    case vaExtended:
        Need(10);
        FStream.ReadBuffer(B, 10);
        return ExtendedToLongDouble(B);
    case vaSingle: {
        Need(4);
        const uint32_t Bits = uint32_t(FStream.ReadInt32());
        float F;
        std::memcpy(&F, &Bits, 4);
        return F;
    }
    // vaDate uses the same 8-byte double layout as vaDouble.
    case vaDouble:
    case vaDate: {
        Need(8);
        FStream.ReadBuffer(B, 8);
        const uint64_t Bits = LittleEndian<uint64_t>(B, 8);
        double D;
        std::memcpy(&D, &Bits, 8);
        return D;
    }
    default:
        Error("Float expected");
    }
}

int64_t TBinaryObjectReader::ReadCurrencyValue()
{
    // Only the 8-byte payload is read here, because the tag is already consumed. The scaled
    // integer is returned as stored.
    return ReadIntegerValue(vaInt64);
}

std::vector<String> TBinaryObjectReader::ReadSetValue()
{
    std::vector<String> Names;
    // An empty name ends the set, so the terminator is a single zero length byte.
    for (String Name = ReadStr(); !Name.empty(); Name = ReadStr())
        Names.push_back(std::move(Name));
    return Names;
}

std::vector<uint8_t> TBinaryObjectReader::ReadBinaryValue()
{
    const int64_t Length = ReadLength();
    std::vector<uint8_t> Data(static_cast<size_t>(Length));
    FStream.ReadBuffer(Data.data(), Length);
    return Data;
}

void TBinaryObjectReader::SkipValue()
{
    TDepthGuard Guard(FDepth, *this);
    const TValueType Tag = ReadValue();
    switch (Tag) {
    case vaNull: case vaFalse: case vaTrue: case vaNil:
        break;
    case vaList:
        // Nested lists recurse through SkipValue, and each level passes through the depth guard.
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        break;
    case vaInt8: case vaInt16: case vaInt32: case vaInt64: case vaQWord:
        ReadIntegerValue(Tag);
        break;
    case vaExtended: case vaSingle: case vaDouble: case vaDate:
        ReadFloatValue(Tag);
        break;
    case vaCurrency:
        ReadCurrencyValue();
        break;
    case vaString: case vaLString: case vaUTF8String:
        // The reader steps back so the tag can be read again and handed to ReadStringValue, which
        // picks the length width from it.
        FStream.Seek(-1, soCurrent);
        ReadStringValue(ReadValue());
        break;
    case vaIdent:
        ReadStr();
        break;
    case vaWString:
        ReadWideStringValue();
        break;
    case vaBinary:
        // ReadLength has already checked that the whole payload is present, so the seek stays
        // inside the stream.
        FStream.Seek(ReadLength(), soCurrent);
        break;
    case vaSet:
        ReadSetValue();
        break;
    case vaCollection:
        // Each collection item may start with an integer index, which is skipped; a property list
        // follows, framed as vaList ... vaNull.
        while (!EndOfList()) {
            const TValueType Next = NextValue();
            if (Next == vaInt8 || Next == vaInt16 || Next == vaInt32)
                SkipValue();
            CheckValue(vaList);
            SkipProperties();
        }
        ReadListEnd();
        break;
    }
}

void TBinaryObjectReader::SkipProperties()
{
    TDepthGuard Guard(FDepth, *this);
    while (!EndOfList()) {
        ReadStr();
        SkipValue();
    }
    ReadListEnd();
}

void TBinaryObjectReader::SkipComponent(bool SkipHeader)
{
    TDepthGuard Guard(FDepth, *this);
    // Callers that have already consumed the header pass false, and only the properties and
    // children are skipped.
    if (SkipHeader) {
        uint8_t Flags;
        int ChildPos;
        String ClassName, ObjectName;
        BeginComponent(Flags, ChildPos, ClassName, ObjectName);
    }
    SkipProperties();
    while (!EndOfList())
        SkipComponent(true);
    ReadListEnd();
}

// ---- Writing ---------------------------------------------------------------------------------

void TBinaryObjectWriter::WriteSignature()
{
    FStream.WriteBuffer(FilerSignature, 4);
}

void TBinaryObjectWriter::BeginComponent(uint8_t Flags, int ChildPos, const String &ClassName,
                                         const String &ObjectName)
{
    // The class name's length byte is checked only when no prefix is written, because the reader
    // inspects only the first byte. With flags present, the length byte comes after the prefix and
    // cannot be mistaken for it.
    if (Flags != 0) {
        FStream.WriteByte(uint8_t(0xF0 | Flags));
        if (Flags & ffChildPos)
            WriteInteger(ChildPos);
    } else if (ClassName.size() >= 0xF0) {
        // Its length byte would read as the flags prefix.
        throw EWriteError("Class name too long for a form stream: " + ClassName.substr(0, 32) + "...");
    }
    WriteStr(ClassName);
    WriteStr(ObjectName);
}

static void WriteLittleEndian(TStream &Stream, uint64_t Value, int Size)
{
    uint8_t B[8];
    for (int I = 0; I < Size; ++I)
        B[I] = uint8_t(Value >> (8 * I));
    Stream.WriteBuffer(B, Size);
}

void TBinaryObjectWriter::WriteInteger(int64_t Value)
{
    // The narrowest signed form that holds Value is used. Example: 200 exceeds 127, so it is
    // written as vaInt16 with the bytes C8 00.
    if (Value >= INT8_MIN && Value <= INT8_MAX) {
        WriteValue(vaInt8);
        WriteLittleEndian(FStream, uint64_t(Value), 1);
    } else if (Value >= INT16_MIN && Value <= INT16_MAX) {
        WriteValue(vaInt16);
        WriteLittleEndian(FStream, uint64_t(Value), 2);
    } else if (Value >= INT32_MIN && Value <= INT32_MAX) {
        WriteValue(vaInt32);
        WriteLittleEndian(FStream, uint64_t(Value), 4);
    } else {
        WriteValue(vaInt64);
        WriteLittleEndian(FStream, uint64_t(Value), 8);
    }
}

void TBinaryObjectWriter::WriteString(std::string_view Value)
{
    // Up to 255 bytes fit the one-byte length of vaString; longer text switches to vaLString with
    // a 32-bit length.
    if (Value.size() <= 255) {
        WriteValue(vaString);
        FStream.WriteByte(uint8_t(Value.size()));
    } else {
        WriteValue(vaLString);
        FStream.WriteInt32(int32_t(Value.size()));
    }
    FStream.WriteBuffer(Value.data(), int64_t(Value.size()));
}

void TBinaryObjectWriter::WriteWideString(const std::u16string &Value)
{
    WriteValue(vaWString);
    FStream.WriteInt32(int32_t(Value.size()));
    for (char16_t C : Value)
        FStream.WriteWord(uint16_t(C));
}

void TBinaryObjectWriter::WriteUTF8String(const String &Value)
{
    WriteValue(vaUTF8String);
    FStream.WriteInt32(int32_t(Value.size()));
    FStream.WriteBuffer(Value.data(), int64_t(Value.size()));
}

void TBinaryObjectWriter::WriteIdent(const String &Ident)
{
    // These four identifiers, matched case-insensitively, become bare tags with no payload, which
    // SkipValue also treats as payload-free.
    if (SameText(Ident, "False"))
        WriteValue(vaFalse);
    else if (SameText(Ident, "True"))
        WriteValue(vaTrue);
    else if (SameText(Ident, "nil"))
        WriteValue(vaNil);
    else if (SameText(Ident, "Null"))
        WriteValue(vaNull);
    else {
        WriteValue(vaIdent);
        WriteStr(Ident);
    }
}

void TBinaryObjectWriter::WriteExtended(long double Value)
{
    uint8_t B[10];
    LongDoubleToExtended(Value, B);
    WriteValue(vaExtended);
    FStream.WriteBuffer(B, 10);
}

void TBinaryObjectWriter::WriteSingle(float Value)
{
    uint32_t Bits;
    std::memcpy(&Bits, &Value, 4);
    WriteValue(vaSingle);
    WriteLittleEndian(FStream, Bits, 4);
}

void TBinaryObjectWriter::WriteDouble(double Value)
{
    uint64_t Bits;
    std::memcpy(&Bits, &Value, 8);
    WriteValue(vaDouble);
    WriteLittleEndian(FStream, Bits, 8);
}

void TBinaryObjectWriter::WriteDate(double Value)
{
    uint64_t Bits;
    std::memcpy(&Bits, &Value, 8);
    WriteValue(vaDate);
    WriteLittleEndian(FStream, Bits, 8);
}

void TBinaryObjectWriter::WriteCurrency(int64_t Scaled)
{
    // The value is always written as 8 bytes with no width choice, matching ReadCurrencyValue.
    WriteValue(vaCurrency);
    WriteLittleEndian(FStream, uint64_t(Scaled), 8);
}

void TBinaryObjectWriter::WriteSet(const std::vector<String> &Names)
{
    WriteValue(vaSet);
    for (const String &Name : Names)
        WriteStr(Name);
    // The empty name ends the set for ReadSetValue.
    WriteStr(String());
}

void TBinaryObjectWriter::WriteBinary(const void *Data, int64_t Size)
{
    // The length field is 32 bits wide, so larger blocks cannot be written.
    if (Size > INT32_MAX)
        throw EWriteError("Binary value too large");
    WriteValue(vaBinary);
    FStream.WriteInt32(int32_t(Size));
    FStream.WriteBuffer(Data, Size);
}

void TBinaryObjectWriter::WriteStr(const String &Value)
{
    // One length byte limits names, such as class, object, property and set element names, to 255
    // bytes.
    if (Value.size() > 255)
        throw EWriteError("Name too long for a form stream: " + Value.substr(0, 32) + "...");
    FStream.WriteByte(uint8_t(Value.size()));
    FStream.WriteBuffer(Value.data(), int64_t(Value.size()));
}
