/*
 * Checks niElementSelection, which keeps a selection type, a list of element indices and, for
 * polygon and vertex selections, a byte mask over the elements. combine folds a list of hits into
 * the selection in mode 0 (replace), 1 (add) or 2 (remove), and combineMask does the same from a
 * hit mask. Each CombineCase runs through both, and the mask form must give the same set in
 * ascending order. assign replaces the selection outright and rejects any index outside the
 * element count.
 */
#include "tools/niElementSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using niControls::niElementSelection;
using Ints = std::vector<int>;
using Bytes = std::vector<unsigned char>;

namespace {

// Selection types. Type 3, which no constant names, appears below as the edge type that selects
// nothing.
constexpr int kObject = 1;
constexpr int kPolygon = 2;
constexpr int kVertex = 4;

struct CombineCase
{
    const char* name;
    int oldType;
    Ints old;
    int type;
    int mode;
    Ints hits;
    Ints expected;
};

class CombineTest : public testing::TestWithParam<CombineCase>
{
};

} // namespace

TEST_P(CombineTest, CombinesHitsWithTheOldSelection)
{
    const CombineCase& c = GetParam();
    niElementSelection selection;
    // Each case starts from its old selection over 6 elements, so every hit and index lies in 0 to
    // 5.
    ASSERT_TRUE(selection.assign(c.oldType, c.old, 6));
    const int count = selection.combine(c.type, c.mode, c.hits, 6);
    EXPECT_EQ(selection.indices(), c.expected);
    EXPECT_EQ(count, static_cast<int>(c.expected.size()));
    // The new type is taken even when it selects nothing, as with type 3.
    EXPECT_EQ(selection.type(), c.type);
}

// The same cases with the hits given as a mask: the result is the same set in ascending order,
// and the mask becomes the selected mask.
TEST_P(CombineTest, CombiningAHitMaskGivesTheSameSelection)
{
    const CombineCase& c = GetParam();
    niElementSelection selection;
    ASSERT_TRUE(selection.assign(c.oldType, c.old, 6));
    // An object selection takes a one-byte mask; the other types take one byte per element.
    Bytes hits(c.type == kObject ? 1 : 6, 0);
    for (int h : c.hits)
        hits.at(static_cast<std::size_t>(h)) = 7;
    const int count = selection.combineMask(c.type, c.mode, hits);
    Ints expected = c.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selection.indices(), expected);
    EXPECT_EQ(count, static_cast<int>(expected.size()));
    EXPECT_EQ(selection.type(), c.type);
    Bytes mask;
    // Only a non-empty polygon or vertex selection has a mask; an object or empty selection leaves
    // it empty.
    if ((c.type == kPolygon || c.type == kVertex) && !expected.empty()) {
        mask.assign(6, 0);
        for (int i : expected)
            mask[static_cast<std::size_t>(i)] = 1;
    }
    EXPECT_EQ(selection.mask(), mask);
}

// With add, duplicates merge and the result is sorted, so {5, 1} plus {3, 1} gives {1, 3, 5}. With
// replace, the hits keep their order. A change of type drops the old selection first, and an
// object selection holds 0 on a hit and nothing on a miss, even when adding.
INSTANTIATE_TEST_SUITE_P(
    Modes, CombineTest,
    testing::Values(CombineCase{"ReplaceKeepsHitOrder", kPolygon, {1}, kPolygon, 0, {4, 2}, {4, 2}},
                    CombineCase{"AddSortsAndMerges", kPolygon, {5, 1}, kPolygon, 1, {3, 1}, {1, 3, 5}},
                    CombineCase{"RemoveUnmarks", kPolygon, {1, 3, 5}, kPolygon, 2, {3}, {1, 5}},
                    CombineCase{
                        "RemoveOfUnselectedChangesNothing", kPolygon, {1, 3}, kPolygon, 2, {0, 4}, {1, 3}},
                    CombineCase{"AddStartsEmptyForAnotherType", kVertex, {2}, kPolygon, 1, {4}, {4}},
                    CombineCase{"ObjectHitIsZero", kObject, {}, kObject, 1, {0}, {0}},
                    CombineCase{"ObjectMissClearsEvenWhenAdding", kObject, {0}, kObject, 1, {}, {}},
                    CombineCase{"EdgeTypeSelectsNothing", kPolygon, {1}, 3, 0, {}, {}}),
    [](const testing::TestParamInfo<CombineCase>& test) { return test.param.name; });

TEST(ElementSelection, MaskFollowsTheSelection)
{
    niElementSelection selection;
    selection.combine(kVertex, 0, {4, 1}, 5);
    EXPECT_EQ(selection.mask(), (Bytes{0, 1, 0, 0, 1}));
    selection.combine(kObject, 0, {0}, 1);
    EXPECT_TRUE(selection.mask().empty());
    // An empty selection has an empty mask, not five zero bytes.
    selection.combine(kPolygon, 0, {}, 5);
    EXPECT_TRUE(selection.mask().empty());
}

TEST(ElementSelection, HitOutsideTheElementsThrows)
{
    niElementSelection selection;
    // 6 is one past the last of 6 elements and -1 is below the first; both throw, in add mode as
    // in replace mode.
    EXPECT_THROW(selection.combine(kPolygon, 1, {6}, 6), std::out_of_range);
    EXPECT_THROW(selection.combine(kPolygon, 0, {-1}, 6), std::out_of_range);
}

TEST(ElementSelection, AssignValidatesIndices)
{
    niElementSelection selection;
    EXPECT_TRUE(selection.assign(kPolygon, {0, 5}, 6));
    EXPECT_EQ(selection.mask(), (Bytes{1, 0, 0, 0, 0, 1}));

    // A rejected assign clears the indices and the mask but still takes the new type.
    EXPECT_FALSE(selection.assign(kPolygon, {2, 6}, 6));
    EXPECT_TRUE(selection.empty());
    EXPECT_TRUE(selection.mask().empty());
    EXPECT_EQ(selection.type(), kPolygon);

    EXPECT_FALSE(selection.assign(kVertex, {-1}, 6));
    EXPECT_TRUE(selection.assign(kVertex, {}, 6));
    EXPECT_TRUE(selection.assign(kObject, {0}, 1));
    EXPECT_FALSE(selection.assign(kObject, {1}, 1));
    // An object has one element, so index 1 and a repeated 0 are both rejected.
    EXPECT_FALSE(selection.assign(kObject, {0, 0}, 1));
}
