/*
 * Encodes, decodes and moves framed messages over the channel's file descriptor. TMessageWriter
 * appends a type byte and fields after four reserved bytes, Bytes fills in the length last, and
 * SendScriptMessage writes the whole message. ReceiveScriptMessage (blocking) or TakeScriptMessage
 * (from bytes already buffered) strips the length and hands the body to TMessageReader. The reader
 * reads fields in the order they were written, checking each read against the bytes left, and
 * every integer is little-endian.
 */
#include "ScriptChannel.h"

#include "ScriptObject.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sched.h>
#include <unistd.h>

namespace {

uint32_t LengthOf(const char *P)
{
    uint32_t N = 0;
    for (int I = 3; I >= 0; --I)
        N = (N << 8) | uint8_t(P[I]);
    return N;
}

void CheckLength(uint32_t N)
{
    // A zero length cannot be a message, since every body holds at least its type byte.
    if (N == 0 || N > MaxScriptMessageSize)
        throw EScriptChannelError("Script channel: message of " + std::to_string(N) + " bytes");
}

} // namespace

// ---- Writing -------------------------------------------------------------------------------------

TMessageWriter::TMessageWriter(TScriptMessage Type) : FBytes(4, '\0')
{
    // The first four bytes, zero here, are the length that Bytes fills in; the type byte follows
    // them.
    Byte(uint8_t(Type));
}

void TMessageWriter::Int(int64_t V)
{
    // Eight bytes are written lowest first: 258 becomes 02 01 and then six zeros, and a negative
    // value goes as its two's-complement bits.
    for (int I = 0; I < 8; ++I)
        Byte(uint8_t(uint64_t(V) >> (8 * I)));
}

void TMessageWriter::Float(double V)
{
    int64_t Bits;
    // The double's bits are copied as they are, so the reader gets back exactly the same value.
    std::memcpy(&Bits, &V, sizeof Bits);
    Int(Bits);
}

void TMessageWriter::Text(std::string_view V)
{
    // The length goes first as a full Int, then the bytes with no terminator.
    Int(int64_t(V.size()));
    FBytes.append(V);
}

void TMessageWriter::Value(const TScriptValue &V, const TObjectHandleOf &HandleOf, int Depth)
{
    Byte(uint8_t(V.Kind()));
    switch (V.Kind()) {
    case svEmpty:
        break;
    case svInteger:
        Int(V.AsInteger());
        break;
    case svFloat:
        Float(V.AsFloat());
        break;
    case svBoolean:
        Byte(V.AsBoolean() ? 1 : 0);
        break;
    case svString:
        Text(V.AsString());
        break;
    case svObject:
        Int(HandleOf(V.AsObject()));
        Text(V.AsObject()->DisplayName());
        break;
    case svArray:
        // Depth counts enclosing arrays; the reader refuses the same depth, so the writer fails
        // first, on its own side.
        if (Depth >= MaxScriptValueDepth)
            throw EConvertError("Arrays nested deeper than " + std::to_string(MaxScriptValueDepth) +
                                " levels cannot be given to the host");
        Int(int64_t(V.AsArray().size()));
        for (const TScriptValue &Item : V.AsArray())
            Value(Item, HandleOf, Depth + 1);
        break;
    }
}

const std::string &TMessageWriter::Bytes()
{
    // The length does not count its own four bytes.
    const size_t N = FBytes.size() - 4;
    if (N > MaxScriptMessageSize)
        throw EConvertError("A value too large for the script channel");
    for (int I = 0; I < 4; ++I)
        FBytes[size_t(I)] = char(uint8_t(N >> (8 * I)));
    return FBytes;
}

// ---- Reading -------------------------------------------------------------------------------------

TMessageReader::TMessageReader(std::string Body) : FBody(std::move(Body))
{
    if (FBody.empty())
        throw EScriptChannelError("Script channel: empty message");
    // Only the type is read here; FPos starts at 1, just past it.
    FType = TScriptMessage(uint8_t(FBody[0]));
}

const char *TMessageReader::Take(size_t N)
{
    // Comparing against the bytes left, rather than adding N to FPos, cannot overflow.
    if (N > FBody.size() - FPos)
        throw EScriptChannelError("Script channel: message ends early");
    const char *P = FBody.data() + FPos;
    FPos += N;
    return P;
}

uint8_t TMessageReader::Byte()
{
    return uint8_t(*Take(1));
}

int64_t TMessageReader::Int()
{
    const char *P = Take(8);
    uint64_t V = 0;
    for (int I = 7; I >= 0; --I)
        V = (V << 8) | uint8_t(P[I]);
    return int64_t(V);
}

double TMessageReader::Float()
{
    const int64_t Bits = Int();
    double V;
    std::memcpy(&V, &Bits, sizeof V);
    return V;
}

String TMessageReader::Text()
{
    const int64_t N = Int();
    // The count is checked before Take, so a negative count is never turned into a huge size_t.
    if (N < 0 || uint64_t(N) > FBody.size() - FPos)
        throw EScriptChannelError("Script channel: text ends early");
    return String(Take(size_t(N)), size_t(N));
}

TScriptValue TMessageReader::Value(const TObjectOfHandle &ObjectOf, int Depth)
{
    switch (TScriptValueKind(Byte())) {
    case svEmpty:
        return TScriptValue();
    case svInteger:
        return TScriptValue(Int());
    case svFloat:
        return TScriptValue(Float());
    case svBoolean:
        return TScriptValue(Byte() != 0);
    case svString:
        return TScriptValue(Text());
    case svObject: {
        const int64_t Handle = Int();
        const String Name = Text();
        if (Handle < 0 || Handle > INT32_MAX)
            throw EScriptChannelError("Script channel: bad object handle");
        return TScriptValue(ObjectOf(int32_t(Handle), Name));
    }
    case svArray: {
        const int64_t N = Int();
        // Every item takes at least its kind byte, so the count is bounded by what is left.
        if (Depth >= MaxScriptValueDepth || N < 0 || uint64_t(N) > FBody.size() - FPos)
            throw EScriptChannelError("Script channel: bad array");
        TScriptArray Items;
        Items.reserve(size_t(N));
        for (int64_t I = 0; I < N; ++I)
            Items.push_back(Value(ObjectOf, Depth + 1));
        return TScriptValue::Array(std::move(Items));
    }
    }
    throw EScriptChannelError("Script channel: unknown value kind");
}

// ---- Transfer ------------------------------------------------------------------------------------

void SendScriptMessage(int Fd, TMessageWriter &Message)
{
    const std::string &Bytes = Message.Bytes();
    size_t Done = 0;
    while (Done < Bytes.size()) {
        // Writes may be partial, so the loop goes on from Done until every byte is out, retrying
        // calls that a signal cut short.
        const ssize_t N = ::write(Fd, Bytes.data() + Done, Bytes.size() - Done);
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            throw EScriptChannelError("Script channel closed");
        Done += size_t(N);
    }
}

namespace {

void ReadFully(int Fd, char *Into, size_t Size)
{
    size_t Done = 0;
    while (Done < Size) {
        const ssize_t N = ::read(Fd, Into + Done, Size - Done);
        if (N < 0 && errno == EINTR)
            continue;
        // Zero bytes from read means end of file: the other side has closed.
        if (N <= 0)
            throw EScriptChannelError("Script channel closed");
        Done += size_t(N);
    }
}

} // namespace

bool AwaitReadableBriefly(int Fd)
{
    // Worked out once per process, from the CPUs this process may run on.
    static const bool SeveralCores = [] {
        cpu_set_t Cpus;
        return ::sched_getaffinity(0, sizeof Cpus, &Cpus) == 0 && CPU_COUNT(&Cpus) > 1;
    }();
    if (!SeveralCores)
        return false;
    const auto Until = std::chrono::steady_clock::now() + std::chrono::microseconds(60);
    do {
        pollfd P{Fd, POLLIN, 0};
        if (::poll(&P, 1, 0) > 0)
            return true;
        ::sched_yield(); // lets a thread waiting for this core run, the other side perhaps
    } while (std::chrono::steady_clock::now() < Until);
    return false;
}

TMessageReader ReceiveScriptMessage(int Fd)
{
    // The answer is not needed here, because ReadFully blocks anyway when nothing arrived in time.
    AwaitReadableBriefly(Fd);
    char Head[4];
    ReadFully(Fd, Head, sizeof Head);
    const uint32_t N = LengthOf(Head);
    // The length is checked before the body is allocated, so a bad length cannot ask for up to 4
    // GiB.
    CheckLength(N);
    std::string Body(N, '\0');
    ReadFully(Fd, Body.data(), N);
    return TMessageReader(std::move(Body));
}

bool TakeScriptMessage(std::string &Buffer, std::unique_ptr<TMessageReader> &Message)
{
    // False means wait for more bytes; Buffer is left as it was.
    if (Buffer.size() < 4)
        return false;
    const uint32_t N = LengthOf(Buffer.data());
    // The length is checked as soon as it is known, so a bad one fails without waiting for its
    // body.
    CheckLength(N);
    if (Buffer.size() - 4 < N)
        return false;
    Message = std::make_unique<TMessageReader>(Buffer.substr(4, N));
    // A 10-byte buffer with a length of 3 gives a body of bytes 4 to 6, and the 3 bytes left over
    // stay for the next call.
    Buffer.erase(0, size_t(N) + 4);
    return true;
}
