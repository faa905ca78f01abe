/*
 * Checks that niMakeFont gives a usable font of normal style and weight at about the asked pixel
 * height, both for installed faces and for a face that does not exist.
 */
#include "toolbar/niFont.h"

#include <gtest/gtest.h>

#include <wx/fontenum.h>

TEST(FontTest, KeepsPixelHeightAndFallsBackToSansSerifForMissingFaces)
{
    for (const char* face : {"Arial", "Verdana", "No Such Face 42"}) {
        const wxFont font = niControls::niMakeFont(face, 14);
        ASSERT_TRUE(font.IsOk()) << face;
        // The toolkit keeps sizes in points; the way back to pixels may round.
        EXPECT_NEAR(font.GetPixelSize().y, 14, 1) << face;
        EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL) << face;
        EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL) << face;
        // Which branch runs depends on the faces installed on the machine; an unknown face must
        // still give a sans-serif family font.
        if (wxFontEnumerator::IsValidFacename(face))
            EXPECT_EQ(font.GetFaceName(), face);
        else
            EXPECT_EQ(font.GetFamily(), wxFONTFAMILY_SWISS) << face;
    }
}
