// SHA-256 (FIPS 180-4) of byte strings, as lower-case hex; used to fingerprint decoded data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TSha256 {
public:
    TSha256();
    void Update(const void *Data, size_t Size);
    // The digest as 64 lower-case hex digits; the object is spent afterwards.
    std::string HexDigest();

    static std::string Hex(const void *Data, size_t Size);

private:
    void Block(const uint8_t *Chunk);

    uint32_t FState[8];
    uint8_t FBuffer[64];
    size_t FBuffered = 0;
    uint64_t FLength = 0;
};
