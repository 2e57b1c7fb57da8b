// The file primitives on real temporary files through the stand-in's file
// layer: values, short transfers, the failure codes and the seek statuses.
#include <cstring>

#include <gtest/gtest.h>

#include "bmp/file_io.h"
#include "support/temp_files.h"

namespace zqtest {
namespace {

// An instance whose params name one open file.
struct PrimitiveFixture : ::testing::Test {
    // Members are destroyed in reverse order, so file goes away before the directory that holds
    // what it has open.
    TempDir dir;
    // The primitives take an InstanceState and reach the file through its params pointer. open()
    // and create() must therefore run before any read or write, or that pointer is not set.
    FormatParams params{};
    InstanceState inst{};
    OpenFile file;

    // ASSERT_TRUE returns only from this helper, not from the test that called it. inst.result is
    // left alone, so a test that loops over cases has to reset it itself.
    void open(const std::vector<uint8_t>& bytes)
    {
        file = OpenFile::forReading(dir.write("f.bin", bytes));
        ASSERT_TRUE(file.isOpen());
        params.fileHandle = file.handle16();
        inst.params = &params;
    }
    // Writes under one fixed name, which written() reads back. Like open(), it leaves inst.result
    // as it was.
    void create()
    {
        file = OpenFile::created(dir.file("out.bin"));
        ASSERT_TRUE(file.isOpen());
        params.fileHandle = file.handle16();
        inst.params = &params;
    }
    // Closes the file before reading it by path, so a test must be done writing when it calls
    // this. A further write needs a new create().
    std::vector<uint8_t> written()
    {
        file.close();
        return readWholeFile(dir.file("out.bin"));
    }
};

using ReadPrimitives = PrimitiveFixture;
using WritePrimitives = PrimitiveFixture;
using SeekPrimitives = PrimitiveFixture;

TEST_F(ReadPrimitives, ValuesAreLittleEndian)
{
    // The seven bytes are used up exactly by 1 + 2 + 4: 42, then 34 12 as 0x1234, then 78 56 34 12
    // as 0x12345678.
    open({0x42, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12});
    EXPECT_EQ(readByte(&inst), 0x42);
    EXPECT_EQ(readWord(&inst), 0x1234);
    EXPECT_EQ(readLong(&inst), 0x12345678u);
    EXPECT_EQ(inst.result, RESULT_OK);
}

struct ShortReadCase {
    const char* name;
    std::vector<uint8_t> file;
    int what;  // 1 byte, 2 word, 4 long
    uint32_t expected;  // the bytes not read count as 0
};

TEST_F(ReadPrimitives, ShortReadsGiveZeroForMissingBytes)
{
    // Bytes that did arrive keep their low places: 01 02 03 with the fourth missing reads as
    // 0x00030201.
    const ShortReadCase cases[] = {
        {"byte at the end", {}, 1, 0},
        {"word with one byte left", {0xAB}, 2, 0xAB},
        {"long with three bytes left", {0x01, 0x02, 0x03}, 4, 0x030201},
        {"long with nothing left", {}, 4, 0},
    };
    for (const ShortReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.file);
        // open() does not clear the result. Without this line the ERR_READ of the case before
        // would satisfy the check below.
        inst.result = RESULT_OK;
        uint32_t value = c.what == 1 ? readByte(&inst) : c.what == 2 ? readWord(&inst) : readLong(&inst);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(inst.result, ERR_READ);
    }
}

TEST_F(ReadPrimitives, FailureSurvivesLaterSuccessAndReplacesEarlierCode)
{
    open({1, 2, 3, 4, 5, 6, 7, 8});
    // Starts from a different failure code, so the check shows that the newest failure wins over
    // an earlier one.
    inst.result = ERR_WRITE;
    // Origin 0 counts from the start of the file. From offset 5 of 8 a four-byte read comes up one
    // byte short.
    _llseek(file.handle(), 5, 0);
    readLong(&inst);  // 3 bytes left
    EXPECT_EQ(inst.result, ERR_READ);
    _llseek(file.handle(), 0, 0);
    EXPECT_EQ(readByte(&inst), 1);
    EXPECT_EQ(inst.result, ERR_READ) << "a good read does not clear the failure";
}

struct BlockReadCase {
    const char* name;
    size_t fileBytes;
    int32_t count;
    // RESULT_CANCELED in this column means that the result was left untouched, since the test
    // stores that value before each read.
    int16_t expectedResult;
    size_t bytesKept;  // bytes of the file that arrive; the rest of count is 0
};

TEST_F(ReadPrimitives, BlockReads)
{
    // The platform call takes a 16-bit count, so 65536 wraps to 0 and 65537 to 1. Fewer bytes than
    // asked for then arrive, which counts as a failed read even though the file is long enough.
    const BlockReadCase cases[] = {
        {"count 0 moves nothing", 10, 0, RESULT_CANCELED, 0},
        {"whole block", 10, 10, RESULT_CANCELED, 10},
        {"short block", 10, 16, ERR_READ, 10},
        {"65535 bytes", 70000, 65535, RESULT_CANCELED, 65535},
        {"65536 passes 0 to the platform and fails", 70000, 65536, ERR_READ, 0},
        {"65537 passes 1 and fails", 70000, 65537, ERR_READ, 1},
    };
    for (const BlockReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes(c.fileBytes);
        // Neighbouring bytes differ, so a shifted copy shows up. The first ten are 1, 8, 15 up to
        // 64, none of them 0, so they cannot be mistaken for the zero fill of a short block.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (uint8_t)(i * 7 + 1);
        open(bytes);
        inst.result = RESULT_CANCELED;  // any earlier value survives a complete transfer
        // The 0xEE fill serves twice: eight guard bytes follow the block, and inside it a missing
        // byte that was not set to 0 would still show 0xEE.
        std::vector<uint8_t> destination((size_t)c.count + 8, 0xEE);
        readBlock(&inst, destination.data(), c.count);
        EXPECT_EQ(inst.result, c.expectedResult);
        for (size_t i = 0; i < (size_t)c.count; ++i) {
            // The zero fill covers the full count, not the wrapped one: for 65537, byte 0 comes
            // from the file and the other 65536 must be 0.
            uint8_t expected = i < c.bytesKept ? bytes[i] : 0;
            ASSERT_EQ(destination[i], expected) << "at " << i;
        }
        EXPECT_EQ(destination[(size_t)c.count], 0xEE) << "nothing past the block";
    }
}

TEST_F(WritePrimitives, ValuesAreLittleEndian)
{
    create();
    writeByte(&inst, 0x1FF);  // only the low 8 bits
    writeWord(&inst, 0x1234);
    writeLong(&inst, 0x89ABCDEF);
    const uint8_t block[] = {9, 8, 7};
    writeBlock(&inst, block, 3);
    // An empty block adds no byte and is no failure.
    writeBlock(&inst, block, 0);
    EXPECT_EQ(inst.result, RESULT_OK);
    EXPECT_EQ(written(), (std::vector<uint8_t>{0xFF, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 9, 8, 7}));
}

struct BlockWriteCase {
    const char* name;
    int32_t count;
    // Bytes the file accepts before writes fall short; -1 sets no limit.
    int64_t writeBudget;
    int16_t expectedResult;
    // What arrived before a failure stays in the file; a failed block is not taken back.
    size_t bytesInFile;
};

TEST_F(WritePrimitives, ShortAndOversizedBlocks)
{
    const BlockWriteCase cases[] = {
        {"65535 bytes", 65535, -1, RESULT_OK, 65535},
        {"65536 passes 0 and fails", 65536, -1, ERR_WRITE, 0},
        {"65537 passes 1 and fails", 65537, -1, ERR_WRITE, 1},
        {"disk full after 10 bytes", 100, 10, ERR_WRITE, 10},
    };
    for (const BlockWriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        create();
        file.setFaults(-1, c.writeBudget);
        inst.result = ERR_READ;  // replaced by a failure, kept by a success
        std::vector<uint8_t> source((size_t)c.count, 0x5A);
        writeBlock(&inst, source.data(), c.count);
        // RESULT_OK in the table stands for a write that succeeds, and success leaves the ERR_READ
        // stored above in place.
        EXPECT_EQ(inst.result, c.expectedResult == RESULT_OK ? (int16_t)ERR_READ : c.expectedResult);
        EXPECT_EQ(written().size(), c.bytesInFile);
    }
}

TEST_F(WritePrimitives, ShortFieldWritesSetWriteError)
{
    // Budgets 0 to 3 cut the four-byte long at each possible point; a budget of 4 would let it
    // through.
    for (int budget = 0; budget < 4; ++budget) {
        SCOPED_TRACE(budget);
        create();
        file.setFaults(-1, budget);
        writeLong(&inst, 0x01020304);
        EXPECT_EQ(inst.result, ERR_WRITE);
        writeByte(&inst, 1);  // the budget is spent: still failing
        EXPECT_EQ(inst.result, ERR_WRITE);
        // create() keeps the result, so without this reset the next budget would start with
        // ERR_WRITE already set and prove nothing.
        inst.result = RESULT_OK;
    }
}

TEST_F(SeekPrimitives, LengthOfAnEmptyFileIsZero)
{
    open({});
    // 99 is a value the call cannot give for an empty file, so reading 0 afterwards proves that it
    // was stored.
    int32_t length = 99;
    EXPECT_EQ(fileLength(params.fileHandle, &length), 0);
    EXPECT_EQ(length, 0);
    int32_t position = 99;
    EXPECT_EQ(tellPos(params.fileHandle, &position), 0);
    EXPECT_EQ(position, 0);
}

TEST_F(SeekPrimitives, LengthLeavesThePositionAtTheEnd)
{
    open({1, 2, 3, 4, 5});
    int32_t length = 0, position = 0;
    EXPECT_EQ(fileLength(params.fileHandle, &length), 0);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(tellPos(params.fileHandle, &position), 0);
    EXPECT_EQ(position, 5);
    // Whoever asks for the length has to seek back before reading. Positions count from 0, so 2 is
    // the third byte, 3.
    EXPECT_EQ(seekTo(params.fileHandle, 2), 0);
    EXPECT_EQ(readByte(&inst), 3);
}

TEST_F(SeekPrimitives, FailuresReportSeekErrorAndStoreMinusOne)
{
    open({1, 2, 3});
    inst.result = RESULT_OK;
    file.setFaults(-1, -1, 0);  // every seek fails from now on
    // 7 is neither a right answer for three bytes nor the failure value, so -1 below must have
    // been stored by the calls.
    int32_t length = 7, position = 7;
    EXPECT_EQ(seekTo(params.fileHandle, 1), ERR_SEEK);
    EXPECT_EQ(tellPos(params.fileHandle, &position), ERR_SEEK);
    EXPECT_EQ(position, -1);
    EXPECT_EQ(fileLength(params.fileHandle, &length), ERR_SEEK);
    EXPECT_EQ(length, -1);
    EXPECT_EQ(inst.result, RESULT_OK) << "seeks never touch result";
}

TEST_F(SeekPrimitives, NegativePositionAndUnknownHandleFail)
{
    open({1, 2, 3});
    EXPECT_EQ(seekTo(params.fileHandle, -1), ERR_SEEK);
    int32_t length = 0;
    // No file was opened under this number; the failure must still store -1 over the 0.
    EXPECT_EQ(fileLength(12345, &length), ERR_SEEK);
    EXPECT_EQ(length, -1);
}

}  // namespace
}  // namespace zqtest
