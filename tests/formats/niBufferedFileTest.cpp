/*
 * Tests a buffered reader that exposes a window over the file from begin() to end(). refill grows
 * the window, consume drops bytes from its front, ensure asks for a minimum number of bytes and
 * seek restarts at an offset. Small chunk sizes of 4 and 8 bytes force many refills, so the tests
 * reach the edges at a chunk, below it and across many of them.
 */
#include "formats/detail/niBufferedFile.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

using OrvaneTests::ScratchFolder;
using namespace niTypes;

namespace {

// Refills without consuming, as a parser does while a line or item is longer than the window.
std::string windowAfterRefills(niBufferedFile& file)
{
    // Ends when refill reports nothing more. The test then expects the window to hold the whole
    // file, however many chunks that took.
    while (file.refill()) {
    }
    return std::string(file.begin(), file.end());
}

struct SizeCase
{
    const char* name;
    std::size_t bytes;
};

class BufferedFileSizes : public testing::TestWithParam<SizeCase>
{
};

// A chunk of 8 bytes: files below, at and far above it, and an empty one.
TEST_P(BufferedFileSizes, RefillsKeepEveryByteAndEndWithTheFile)
{
    ScratchFolder folder;
    std::string bytes;
    for (std::size_t i = 0; i < GetParam().bytes; ++i)
        bytes += char('a' + i % 26);
    niBufferedFile file(8);
    ASSERT_TRUE(file.open(folder.write("f.bin", bytes)));
    EXPECT_EQ(file.size(), bytes.size());

    EXPECT_EQ(windowAfterRefills(file), bytes);
    EXPECT_TRUE(file.atEnd());
    // A zero byte is expected just past the window, even for the empty file.
    EXPECT_EQ(*file.end(), 0);
    EXPECT_FALSE(file.refill());
}

INSTANTIATE_TEST_SUITE_P(Sizes, BufferedFileSizes,
                         testing::Values(SizeCase{"empty", 0}, SizeCase{"below_chunk", 5},
                                         SizeCase{"one_chunk", 8}, SizeCase{"many_chunks", 1000}),
                         [](const testing::TestParamInfo<SizeCase>& test) { return test.param.name; });

TEST(BufferedFile, TheWholeFileInTheWindowIsTheEnd)
{
    ScratchFolder folder;
    niBufferedFile file(8);
    ASSERT_TRUE(file.open(folder.write("f.txt", "v 1 2 3\n")));
    ASSERT_TRUE(file.refill());
    EXPECT_EQ(std::string(file.begin(), file.end()), "v 1 2 3\n");
    EXPECT_TRUE(file.atEnd());
}

TEST(BufferedFile, ConsumedBytesMakeRoomAndSeekStartsAnew)
{
    ScratchFolder folder;
    niBufferedFile file(4);
    ASSERT_TRUE(file.open(folder.write("f.txt", "0123456789")));
    // With a chunk of 4, asking for 3 bytes must succeed before any byte is consumed.
    ASSERT_TRUE(file.ensure(3));
    std::string read;
    // Takes the bytes already in the window first and refills only when they run out. The loop
    // stops when both are empty.
    while (file.available() > 0 || file.refill()) {
        read += *file.begin();
        file.consume(file.begin() + 1);
    }
    EXPECT_EQ(read, "0123456789");

    // After the seek, bytes 6 to 9 are all that is left: ensure(4) gets "6789" and ensure(5) must
    // fail.
    ASSERT_TRUE(file.seek(6));
    EXPECT_TRUE(file.ensure(4));
    EXPECT_EQ(std::string(file.begin(), file.end()), "6789");
    EXPECT_FALSE(file.ensure(5));
}

} // namespace
