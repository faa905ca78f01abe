/*
 * Tests the translation between contributors' local menu ids and global ids. registerMenu opens a
 * range for a contributor after the previous one, and toGlobal issues the next global id on a
 * local id's first use and reuses it afterwards. fromGlobal returns the contributor and local id,
 * or nothing. reset clears every range and sets the base and, optionally, the last usable id. Each
 * test starts from a reset at 32768.
 */
#include "view/niMenuIDManager.h"

#include "view/iMenu.h"

#include <gtest/gtest.h>

using niControls::iMenu;
using niControls::niMenuIDManager;

namespace {

class NullMenu : public iMenu
{
  public:
    // Does nothing; only its address tells contributors apart.
    bool appendItems(wxMenu&, niControls::iIDTranslator&) override { return true; }
    void onMenuCommand(int, niControls::niRenderWindow&) override {}
};

class MenuIDManagerTest : public testing::Test
{
  protected:
    void SetUp() override { ids.reset(32768); }

    // Registers contributor and asks for the global ids of the given local ids.
    std::vector<int> number(iMenu* contributor, std::initializer_list<int> localIds)
    {
        ids.registerMenu(contributor);
        std::vector<int> global;
        for (int id : localIds)
            global.push_back(ids.toGlobal(id));
        return global;
    }

    niMenuIDManager ids;
    NullMenu objects;
    NullMenu camera;
};

} // namespace

TEST_F(MenuIDManagerTest, ContributorsGetConsecutiveRangesAndTranslateBack)
{
    // objects takes 32768–32771 and camera continues at 32772.
    EXPECT_EQ(number(&objects, {0, 1, 2, 3}), (std::vector<int>{32768, 32769, 32770, 32771}));
    EXPECT_EQ(number(&camera, {0, 1}), (std::vector<int>{32772, 32773}));

    const struct
    {
        int global;
        iMenu* contributor;
        int local;
    } cases[] = {{32768, &objects, 0}, {32771, &objects, 3}, {32772, &camera, 0}, {32773, &camera, 1}};
    for (const auto& c : cases) {
        const auto target = ids.fromGlobal(c.global);
        ASSERT_TRUE(target) << c.global;
        EXPECT_EQ(target->contributor, c.contributor) << c.global;
        EXPECT_EQ(target->localId, c.local) << c.global;
    }
}

TEST_F(MenuIDManagerTest, GlobalIdsFollowTheOrderOfFirstUseNotTheLocalValues)
{
    // 7 gets 32768 and 40 gets 32769. The repeated 7 reuses 32768, and 3 gets 32770.
    EXPECT_EQ(number(&objects, {7, 40, 7, 3}), (std::vector<int>{32768, 32769, 32768, 32770}));
    EXPECT_EQ(ids.fromGlobal(32769)->localId, 40);
    EXPECT_EQ(ids.fromGlobal(32770)->localId, 3);
}

TEST_F(MenuIDManagerTest, IdsOutsideEveryRangeAreNotFound)
{
    number(&objects, {0, 1});
    // 32767 lies below the base and 32770 just past the two ids issued. 65536 and -1 are far
    // outside.
    for (int id : {32767, 32770, 65536, -1})
        EXPECT_FALSE(ids.fromGlobal(id)) << id;
}

TEST_F(MenuIDManagerTest, ResetStartsAgainAtTheBase)
{
    number(&objects, {0, 1, 2});
    ids.reset(32768);
    EXPECT_FALSE(ids.fromGlobal(32768));
    EXPECT_EQ(number(&camera, {5}), std::vector<int>{32768});
    EXPECT_EQ(ids.fromGlobal(32768)->contributor, &camera);
}

TEST_F(MenuIDManagerTest, WithoutARegisteredContributorThereIsNoGlobalId)
{
    // With nothing registered, toGlobal returns -1.
    EXPECT_EQ(ids.toGlobal(0), -1);
}

TEST_F(MenuIDManagerTest, AnEmptyLastEntryIsTakenOverByTheNextContributor)
{
    number(&objects, {0, 1});
    // camera is registered twice with no ids between. The second registration reuses the empty
    // entry, so ids continue at 32770 and map to camera.
    ids.registerMenu(&camera);
    EXPECT_EQ(number(&camera, {0}), std::vector<int>{32770});
    EXPECT_EQ(ids.fromGlobal(32770)->contributor, &camera);
}

TEST_F(MenuIDManagerTest, NoIdGoesBeyondTheEndOfTheRange)
{
    // The range ends at 32770 inclusive, so only three ids fit. The fourth new local id gets -1,
    // while local 1, already numbered, still translates. A later contributor also gets -1.
    ids.reset(32768, 32770);
    EXPECT_EQ(number(&objects, {0, 1, 2, 3, 1}), (std::vector<int>{32768, 32769, 32770, -1, 32769}));
    EXPECT_EQ(number(&camera, {0}), std::vector<int>{-1});
    EXPECT_FALSE(ids.fromGlobal(32771));
}
