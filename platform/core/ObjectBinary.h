// The bytes of binary component streams ("TPF0"): value tags, the smallest integer encodings,
// strings, sets, binary blocks, component headers. TReader and TWriter decide what is written;
// these two classes only know how it is laid out.
//
// The reader never trusts a length from the stream: every count is checked against the bytes
// that remain, and nesting is bounded, so a damaged stream raises EReadError with the offset.
#pragma once

#include "Streams.h"

#include <vector>

enum TValueType : uint8_t {
    vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue,
    vaBinary, vaSet, vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString,
    vaInt64, vaUTF8String, vaDouble, vaQWord,
};
// Tag 21 is read as a double, as 64-bit writers store floats; no writer of ours emits it.

// Component header flags (the low bits of a $F0 prefix byte).
enum TFilerFlag : uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

// An 80-bit extended float as stored in streams, and conversions to and from long double.
void LongDoubleToExtended(long double Value, uint8_t Bytes[10]);
long double ExtendedToLongDouble(const uint8_t Bytes[10]);

// Text encodings met in streams, brought to the system's single-byte code page: code units
// below 256 keep their value, others become '?'.
String Utf16ToAnsi(const std::u16string &Text);
std::u16string Utf8ToUtf16(std::string_view Text);

// The signature at the start of every component stream.
inline constexpr char FilerSignature[4] = {'T', 'P', 'F', '0'};

class TBinaryObjectReader {
public:
    explicit TBinaryObjectReader(TStream &Stream);

    TStream &Stream() { return FStream; }
    int64_t Position() { return FStream.Position(); }

    void ReadSignature();             // EReadError "Invalid stream format"
    TValueType ReadValue();           // a known tag, or EReadError
    TValueType NextValue();           // the next tag without reading it
    bool EndOfList();                 // the next byte ends a list (also before a component prefix)
    void ReadListEnd();               // expects vaNull
    void CheckValue(TValueType Expected);
    // Component header: optional flags prefix (with child position), class name, object name.
    void BeginComponent(uint8_t &Flags, int &ChildPos, String &ClassName, String &ObjectName);
    String BeginProperty() { return ReadStr(); }

    // Values after their tag has been read.
    int64_t ReadIntegerValue(TValueType Tag);      // vaInt8..vaInt64, vaQWord
    String ReadStringValue(TValueType Tag);        // vaString, vaLString, vaUTF8String (raw bytes)
    std::u16string ReadWideStringValue();          // after vaWString
    long double ReadFloatValue(TValueType Tag);    // vaExtended, vaSingle, vaDouble, vaDate
    int64_t ReadCurrencyValue();                   // after vaCurrency: the value times 10000
    std::vector<String> ReadSetValue();            // after vaSet
    std::vector<uint8_t> ReadBinaryValue();        // after vaBinary
    String ReadStr();                              // a short string: length byte, bytes

    // Reads and drops one value (lists, sets and collections whole).
    void SkipValue();
    // Skips property name/value pairs up to and including the list end.
    void SkipProperties();
    // Skips a whole component with its properties and children.
    void SkipComponent(bool SkipHeader = true);

    [[noreturn]] void Error(const String &Message);

private:
    void Need(int64_t Count);
    int64_t ReadLength();

    TStream &FStream;
    int FDepth = 0;
};

class TBinaryObjectWriter {
public:
    explicit TBinaryObjectWriter(TStream &Stream) : FStream(Stream) {}

    TStream &Stream() { return FStream; }
    void WriteSignature();
    void WriteValue(TValueType Tag) { FStream.WriteByte(Tag); }
    void WriteListBegin() { WriteValue(vaList); }
    void WriteListEnd() { WriteValue(vaNull); }
    void BeginComponent(uint8_t Flags, int ChildPos, const String &ClassName, const String &ObjectName);
    void BeginProperty(const String &Name) { WriteStr(Name); }

    void WriteInteger(int64_t Value);              // vaInt8/16/32/64, the smallest that holds it
    void WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }
    void WriteString(std::string_view Value);      // vaString up to 255 bytes, else vaLString
    void WriteWideString(const std::u16string &Value);
    void WriteUTF8String(const String &Value);
    void WriteIdent(const String &Ident);          // False/True/nil/Null get their own tags
    void WriteExtended(long double Value);
    void WriteSingle(float Value);
    void WriteDouble(double Value);
    void WriteDate(double Value);
    void WriteCurrency(int64_t Scaled);            // the value times 10000
    void WriteSet(const std::vector<String> &Names);
    void WriteBinary(const void *Data, int64_t Size);
    void WriteStr(const String &Value);            // a short string; EWriteError beyond 255 bytes

private:
    TStream &FStream;
};
