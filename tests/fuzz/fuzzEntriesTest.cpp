// Feeds the committed fuzz seeds and reproducers to the entry points the fuzzers call, so that
// every finding stays fixed in the normal and the sanitizer builds.
#include "fuzz/fuzzEntries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

using namespace niTypes;

namespace niTypes {

void PrintTo(const FuzzTarget& target, std::ostream* out)
{
    *out << target.name;
}

} // namespace niTypes

namespace {

std::vector<std::filesystem::path> filesIn(const std::string& folder, const char* target)
{
    const char* source = std::getenv("ORVANE_SOURCE_DIR");
    std::vector<std::filesystem::path> files;
    if (!source)
        return files;
    const std::filesystem::path path = std::filesystem::path(source) / "fuzz" / folder / target;
    if (!std::filesystem::is_directory(path))
        return files;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        files.push_back(entry.path());
    return files;
}

bool feed(const FuzzTarget& target, const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return runFuzzTarget(target, bytes.data(), bytes.size());
}

class FuzzEntries : public testing::TestWithParam<FuzzTarget>
{
};

// The seeds are valid files of their format: a seed that stops loading no longer leads the
// fuzzer into the reader.
TEST_P(FuzzEntries, EverySeedLoads)
{
    const std::vector<std::filesystem::path> seeds = filesIn("corpus", GetParam().name);
    ASSERT_FALSE(seeds.empty()) << "no seeds for " << GetParam().name;
    for (const auto& seed : seeds)
        EXPECT_TRUE(feed(GetParam(), seed)) << seed;
}

// A reproducer once crashed, hung or exhausted memory; now it loads or fails cleanly.
TEST_P(FuzzEntries, EveryReproducerFinishes)
{
    for (const auto& reproducer : filesIn("regressions", GetParam().name))
        feed(GetParam(), reproducer);
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzEntries, testing::ValuesIn(kFuzzTargets),
                         [](const testing::TestParamInfo<FuzzTarget>& test) { return test.param.name; });

} // namespace
