// The bounded reader and the writer: byte orders, failure on short data, counts and records.
#include "platform/BinaryReader.h"
#include "platform/BinaryWriter.h"

#include <gtest/gtest.h>

#include <vector>

using plat::BinaryReader;
using plat::BinaryWriter;
using plat::ByteOrder;

TEST(BinaryReader, ReadsWhatTheWriterWroteInEitherOrder) {
    for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
        BinaryWriter w(order);
        w.U8(0xAB);
        w.U16(0x1234);
        w.U32(0xDEADBEEF);
        w.F32(-2.5f);
        w.Text("ok");
        // The reader uses the same order as the writer; the loop runs both orders.
        BinaryReader r(w.Data(), order);
        EXPECT_EQ(r.U8(), 0xAB);
        EXPECT_EQ(r.U16(), 0x1234);
        EXPECT_EQ(r.U32(), 0xDEADBEEFu);
        EXPECT_EQ(r.F32(), -2.5f);
        // Text(2) reads exactly two bytes and Done then holds, so the writer stored the text with
        // no length or terminator.
        EXPECT_EQ(r.Text(2), "ok");
        EXPECT_TRUE(r.Done());
    }
    BinaryWriter little;
    little.U32(0x01020304);
    // A writer given no order is little-endian.
    EXPECT_EQ(little.Data(), (std::vector<uint8_t>{4, 3, 2, 1}));
    BinaryWriter big(ByteOrder::Big);
    big.U32(0x01020304);
    // U32At overwrites the word at offset 0 in place, in the writer's order, without growing the
    // data.
    big.U32At(0, 0x0A0B0C0D);
    EXPECT_EQ(big.Data(), (std::vector<uint8_t>{10, 11, 12, 13}));
}

TEST(BinaryReader, AShortReadZeroesAndEveryLaterReadFails) {
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6};
    BinaryReader r(bytes);
    EXPECT_EQ(r.U32(), 0x04030201u);
    // Only two bytes remain, so the read gives 0 and marks the reader failed.
    EXPECT_EQ(r.U32(), 0u); // two bytes left
    EXPECT_FALSE(r.Ok());
    // Failure is sticky: later reads give zero even when enough bytes remain.
    EXPECT_EQ(r.U8(), 0); // would fit, but the reader has failed
    uint8_t out[2] = {9, 9};
    EXPECT_FALSE(r.Read(out, 2));
    EXPECT_EQ(out[0], 0);
    EXPECT_TRUE(r.Bytes(1).empty());
}

TEST(BinaryReader, CountsThatCannotFitFailWithoutAllocating) {
    struct Case {
        std::vector<uint8_t> bytes;
        size_t itemSize;
        bool ok;
        uint32_t count;
    };
    // Count reads a 32-bit count and fails unless count times itemSize fits in what follows: 2×4 =
    // 8 fits in 8 bytes, 3×4 = 12 does not, a count of 0 always fits, and {1, 0} is too short to
    // hold the count itself.
    const Case cases[] = {
        {{2, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}, 4, true, 2},
        {{3, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}, 4, false, 0},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 1, false, 0},
        {{0, 0, 0, 0}, 20, true, 0},
        {{1, 0}, 1, false, 0},
    };
    for (const Case& c : cases) {
        BinaryReader r(c.bytes);
        EXPECT_EQ(r.Count(c.itemSize), c.count);
        EXPECT_EQ(r.Ok(), c.ok);
    }
}

TEST(BinaryReader, RecordsAndSectionsStayInsideTheirBounds) {
    const std::vector<uint8_t> bytes = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0};
    BinaryReader r(bytes);
    // Record takes the next 8 bytes as its own bounded reader and moves the parent past them.
    BinaryReader record = r.Record(8);
    EXPECT_EQ(record.U32(), 1u);
    EXPECT_FALSE(record.Done()); // a field left unread
    EXPECT_EQ(record.U32(), 2u);
    EXPECT_TRUE(record.Done());
    EXPECT_EQ(record.U8(), 0); // nothing past the record, though the file goes on
    EXPECT_FALSE(record.Ok());
    EXPECT_EQ(r.Position(), 8u);
    // Only 2 bytes remain, so a 3-byte record fails and fails the parent with it.
    EXPECT_FALSE(r.Record(3).Ok());
    EXPECT_FALSE(r.Ok());

    BinaryReader whole(bytes);
    // At reads a window by offset and size without moving the position.
    EXPECT_EQ(whole.At(4, 4).U32(), 2u);
    EXPECT_EQ(whole.Position(), 0u);
    EXPECT_FALSE(whole.At(8, 4).Ok());
    // An offset near SIZE_MAX must fail rather than wrap round to a valid window.
    EXPECT_FALSE(whole.At(SIZE_MAX, 2).Ok());
    // An empty window at the very end is valid and already done.
    EXPECT_TRUE(whole.At(10, 0).Done());
    EXPECT_FALSE(whole.Seek(11));
}
