/*
 * Checks that the scanner art provider, pushed once for the whole suite, serves each of its seven
 * named pictures. Each must have its listed size and an alpha channel, and any other id must give
 * nothing.
 */
#include "Viewer3d/Gui/wiScannerArtProvider.h"

#include <gtest/gtest.h>
#include <wx/image.h>

using Zantor::Viewer3d::Gui::wiScannerArtProvider;

namespace {

struct Art
{
    const char* id;
    int width;
    int height;
};

const Art artTable[] = {
    {"delete_selected_scans", 16, 16}, {"open_scan", 16, 16}, {"select_all", 16, 16},
    {"unique_colors", 16, 16},         {"up", 16, 16},        {"down", 16, 16},
    {"zantor3d_logo", 133, 40},
};

class ArtProviderTest : public testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        // Decoding the PNG pictures needs a PNG handler; it is added only when none is registered
        // yet.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        wxArtProvider::Push(new wiScannerArtProvider);
    }
    // Pop removes the provider again, so later suites see the art providers as they were before.
    static void TearDownTestSuite() { wxArtProvider::Pop(); }
};

TEST_F(ArtProviderTest, ServesTheSevenPicturesInTheirSizes)
{
    for (const Art& art : artTable) {
        const wxBitmap bitmap = wxArtProvider::GetBitmap(art.id);
        ASSERT_TRUE(bitmap.IsOk()) << art.id;
        EXPECT_EQ(bitmap.GetWidth(), art.width) << art.id;
        EXPECT_EQ(bitmap.GetHeight(), art.height) << art.id;
        EXPECT_TRUE(bitmap.ConvertToImage().HasAlpha()) << art.id;
    }
}

TEST_F(ArtProviderTest, OtherIdsGiveNothing)
{
    // Ids match exactly: a different case, a trailing blank and the empty id all miss.
    for (const char* id : {"application_icon", "Up", "up ", ""})
        EXPECT_FALSE(wxArtProvider::GetBitmap(id).IsOk()) << id;
}

} // namespace
