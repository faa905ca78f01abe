/*
 * Checks how loadImage picks a loader from the file extension, how JPEG saving and loading fail on
 * bad paths and inputs, and that a failed BMP, PNG or JPEG save leaves an existing file and its
 * folder unchanged. The last test makes saves fail first under a file-size limit, then in a
 * read-only folder, comparing file contents and folder listings before and after.
 */
#include "image/niImageFile.h"
#include "image/niBMPFile.h"
#include "image/niJPEGFile.h"
#include "image/niPNGFile.h"

#include "SyntheticPicture.h"
#include "tests/platform/FileSizeLimit.h"
#include "tests/platform/FolderEntries.h"
#include "tests/platform/ReadOnlyFolder.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

using niTypes::niImage;
using OrvaneTests::ScratchFolder;

TEST(niImageFile, ChoosesTheLoaderByExtension)
{
    ScratchFolder folder;
    const niImage<unsigned char> picture = syntheticPicture(20, 10);
    ASSERT_TRUE(niTypes::saveBMP(picture, folder.wide("a.BMP")));
    ASSERT_TRUE(niTypes::savePNG(picture, folder.wide("b.Png")));
    // Files c, d, e and f all hold JPEG data, whatever their extension says.
    ASSERT_TRUE(niTypes::saveJPEG(picture, folder.wide("c.JPG"), 90));
    ASSERT_TRUE(niTypes::saveJPEG(picture, folder.file("d.jpeg"), 90));
    ASSERT_TRUE(niTypes::saveJPEG(picture, folder.wide("e"), 90));
    ASSERT_TRUE(niTypes::saveJPEG(picture, folder.wide("f.png"), 90));

    struct Case
    {
        const char* name;
        bool loads;
    };
    // Extensions match in any case, but .jpeg and no extension are refused, and f.png fails
    // because its JPEG content reaches the PNG loader.
    const Case cases[] = {{"a.BMP", true},   {"b.Png", true}, {"c.JPG", true},
                          {"d.jpeg", false}, {"e", false},    {"f.png", false}};
    for (const Case& c : cases) {
        niImage<unsigned char> image;
        EXPECT_EQ(c.loads, niTypes::loadImage(image, folder.wide(c.name))) << c.name;
        if (c.loads) {
            EXPECT_EQ(20, image.width) << c.name;
            EXPECT_EQ(3, image.channels) << c.name;
        }
    }
}

TEST(niImageFile, JPEGFilesFailWhereTheyCannotBeWrittenOrRead)
{
    ScratchFolder folder;
    EXPECT_FALSE(niTypes::saveJPEG(syntheticPicture(4, 4), folder.wide("no/such/folder.jpg"), 90));
    // Four-channel images are refused and no file is created.
    EXPECT_FALSE(niTypes::saveJPEG(niImage<unsigned char>(4, 4, 4, -1), folder.wide("four.jpg"), 90));
    EXPECT_FALSE(std::filesystem::exists(folder.file("four.jpg")));
    niImage<unsigned char> image;
    EXPECT_FALSE(niTypes::loadJPEG(image, folder.wide("missing.jpg")));
    // Creates an empty file to load.
    std::ofstream(folder.file("empty.jpg")).close();
    EXPECT_FALSE(niTypes::loadJPEG(image, folder.wide("empty.jpg")));
    // A folder with a JPEG name must fail both the JPEG loader and loadImage.
    std::filesystem::create_directory(folder.file("folder.jpg"));
    EXPECT_FALSE(niTypes::loadJPEG(image, folder.wide("folder.jpg")));
    EXPECT_FALSE(niTypes::loadImage(image, folder.wide("folder.jpg")));
}

// A save that cannot finish (a full disk, a folder that takes no new file) reports failure and
// leaves the earlier file as it was, with nothing new beside it.
TEST(niImageFile, FailedSavesKeepTheEarlierFileAndLeaveNothingBehind)
{
    const niImage<unsigned char> picture = syntheticPicture(64, 64);
    using Save = std::function<bool(const std::filesystem::path&)>;
    const struct
    {
        const char* name;
        Save save;
    } writers[] = {
        {"a.bmp", [&](const auto& path) { return niTypes::saveBMP(picture, path.string()); }},
        {"a.png", [&](const auto& path) { return niTypes::savePNG(picture, path.wstring()); }},
        {"a.jpg", [&](const auto& path) { return niTypes::saveJPEG(picture, path.string(), 90); }},
    };
    const auto readAll = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (bool fullDisk : {true, false}) {
        for (const auto& writer : writers) {
            ScratchFolder folder;
            const std::filesystem::path path = folder.file(writer.name);
            // An existing file whose content must survive the failed save.
            std::ofstream(path, std::ios::binary) << "earlier";
            // The listing taken now shows any extra file a failed save leaves behind.
            const auto before = OrvaneTests::folderEntries(path.parent_path());
            if (fullDisk) {
                // The 1024 limit holds only while this block runs, during the save.
                OrvaneTests::FileSizeLimit limit(1024);
                EXPECT_FALSE(writer.save(path)) << writer.name;
            } else {
                OrvaneTests::ReadOnlyFolder readOnly(path.parent_path());
                // GTEST_SKIP ends the whole test, so the remaining writers in this pass are not
                // run.
                if (!readOnly.ok())
                    GTEST_SKIP() << "no way to make a folder read-only here";
                EXPECT_FALSE(writer.save(path)) << writer.name;
            }
            EXPECT_EQ(readAll(path), "earlier") << writer.name << (fullDisk ? " on a full disk" : "");
            EXPECT_EQ(OrvaneTests::folderEntries(path.parent_path()), before) << writer.name;
        }
    }
}
