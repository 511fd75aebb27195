/*
 * Checks byte order and error handling for TMemoryStream and TFileStream. Integers are stored low
 * byte first. ReadBuffer raises on a short read, while Read returns the count it got. Opening or
 * creating a bad path raises.
 */
#include "platform/core/Streams.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(Streams, MemoryStreamReadsWhatWasWrittenLittleEndian)
{
    TMemoryStream S;
    S.WriteInt32(-2);
    S.WriteWord(0x1234);
    S.WriteByte(7);
    ASSERT_EQ(S.Size(), 7);
    // -2 is stored low byte first, so byte 0 is 0xFE. The word begins at byte 4 with its low byte,
    // 0x34.
    EXPECT_EQ(S.Bytes()[0], 0xFE);
    EXPECT_EQ(S.Bytes()[4], 0x34);
    S.SetPosition(0);
    EXPECT_EQ(S.ReadInt32(), -2);
    EXPECT_EQ(S.ReadWord(), 0x1234);
    EXPECT_EQ(S.ReadByte(), 7);
}

TEST(Streams, ShortReadRaisesAndPartialReadAnswersCount)
{
    TMemoryStream S;
    S.WriteWord(1);
    S.SetPosition(0);
    char Buf[4];
    EXPECT_THROW(S.ReadBuffer(Buf, 4), EReadError);
    S.SetPosition(0);
    // Read returns 2 of the 4 bytes asked for, then 0 at the end.
    EXPECT_EQ(S.Read(Buf, 4), 2);
    EXPECT_EQ(S.Read(Buf, 4), 0);
}

TEST(Streams, FileStreamRoundTripAndErrors)
{
    const auto Path = std::filesystem::temp_directory_path() / "plakora-streams-test.bin";
    {
        // Each stream lives in its own block, so the file is closed before it is reopened.
        TFileStream F(Path.string(), fmCreate);
        F.WriteInt32(42);
        F.WriteBuffer("abc", 3);
        EXPECT_EQ(F.Size(), 7);
    }
    {
        TFileStream F(Path.string(), fmOpenRead);
        EXPECT_EQ(F.ReadInt32(), 42);
        EXPECT_EQ(F.Remaining(), 3);
    }
    std::filesystem::remove(Path);
    EXPECT_THROW(TFileStream(Path.string(), fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream("/nonexistent-dir/x", fmCreate), EFCreateError);
}
