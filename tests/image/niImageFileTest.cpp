#include "image/niImageFile.h"
#include "image/niBMPFile.h"
#include "image/niJPEGFile.h"
#include "image/niPNGFile.h"

#include "SyntheticPicture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using niTypes::niImage;

TEST(niImageFile, ChoosesTheLoaderByExtension)
{
    TempFolder folder;
    const niImage<unsigned char> picture = syntheticPicture(20, 10);
    ASSERT_TRUE(niTypes::saveBMP(picture, folder.wide("a.BMP")));
    ASSERT_TRUE(niTypes::savePNG(picture, folder.wide("b.Png")));
    ASSERT_TRUE(niTypes::saveJPEG(picture, folder.wide("c.JPG"), 90));
    ASSERT_TRUE(niTypes::saveJPEG(picture, folder.file("d.jpeg").string(), 90));
    ASSERT_TRUE(niTypes::saveJPEG(picture, folder.wide("e"), 90));
    ASSERT_TRUE(niTypes::saveJPEG(picture, folder.wide("f.png"), 90));

    struct Case
    {
        const char* name;
        bool loads;
    };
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
    TempFolder folder;
    EXPECT_FALSE(niTypes::saveJPEG(syntheticPicture(4, 4), folder.wide("no/such/folder.jpg"), 90));
    EXPECT_FALSE(niTypes::saveJPEG(niImage<unsigned char>(4, 4, 4, -1), folder.wide("four.jpg"), 90));
    EXPECT_FALSE(std::filesystem::exists(folder.file("four.jpg")));
    niImage<unsigned char> image;
    EXPECT_FALSE(niTypes::loadJPEG(image, folder.wide("missing.jpg")));
    std::ofstream(folder.file("empty.jpg")).close();
    EXPECT_FALSE(niTypes::loadJPEG(image, folder.wide("empty.jpg")));
    std::filesystem::create_directory(folder.file("folder.jpg"));
    EXPECT_FALSE(niTypes::loadJPEG(image, folder.wide("folder.jpg")));
    EXPECT_FALSE(niTypes::loadImage(image, folder.wide("folder.jpg")));
}
