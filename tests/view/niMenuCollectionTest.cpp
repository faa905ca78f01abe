/*
 * Tests the right-click menu built by the view's menu collection. It has an Objects submenu
 * listing each renderer with its toggles and a Remove item, then a Camera submenu with Ortho and
 * Perspective. Items receive consecutive global ids from kFirstMenuId in the order they are
 * appended. onMenuCommand sends a chosen id back to the renderer or camera that made it. Each test
 * builds the menu with appendMenus before dispatching ids.
 */
#include "GLTestWindow.h"
#include "TestRenderers.h"

#include <wx/menu.h>

using niControls::niMenuCollection;
using niControls::niViewCamera;

namespace {

// The global id of the context menu's item number n.
int id(int n)
{
    return niMenuCollection::kFirstMenuId + n;
}

class MenuCollectionTest : public GLViewTest
{
  protected:
    void SetUp() override
    {
        GLViewTest::SetUp();
        // Gives the camera the test window's size before any menu is built.
        view().getCamera().setViewport(kWidth, kHeight);
    }

    std::shared_ptr<TestRenderer> add(const std::wstring& name)
    {
        auto renderer = std::make_shared<TestRenderer>();
        renderer->setName(name);
        view().getRendererCollection().addRenderer(renderer);
        return renderer;
    }

    niMenuCollection& menus() { return view().getMenuCollection(); }
};

} // namespace

TEST_F(MenuCollectionTest, ARightClickMenuOffersObjectsAndCamera)
{
    add(L"scan");
    add(L"part");
    wxMenu menu;
    menus().appendMenus(menu);

    ASSERT_EQ(menu.GetMenuItemCount(), 2u);
    EXPECT_EQ(menu.FindItemByPosition(0)->GetItemLabelText(), "Objects (2)");
    EXPECT_TRUE(menu.FindItemByPosition(0)->IsEnabled());
    EXPECT_EQ(menu.FindItemByPosition(1)->GetItemLabelText(), "Camera");

    wxMenu* objects = menu.FindItemByPosition(0)->GetSubMenu();
    ASSERT_EQ(objects->GetMenuItemCount(), 2u);
    EXPECT_EQ(objects->FindItemByPosition(0)->GetItemLabelText(), "scan #1");
    EXPECT_EQ(objects->FindItemByPosition(1)->GetItemLabelText(), "part #2");

    const struct
    {
        int id;
        const char* label;
    } items[] = {{id(0), "isRenderable"}, {id(1), "isSelectable"}, {id(2), "isTransformable"},
                 {id(3), "Remove"},       {id(4), "isRenderable"}, {id(7), "Remove"},
                 {id(8), "Ortho"},        {id(9), "Perspective"}};
    for (const auto& item : items) {
        wxMenuItem* found = menu.FindItem(item.id);
        ASSERT_NE(found, nullptr) << item.id;
        EXPECT_EQ(found->GetItemLabelText(), item.label) << item.id;
    }
    // A new renderer is renderable, and the camera starts in perspective, so Perspective is
    // checked and Ortho is not.
    EXPECT_TRUE(menu.FindItem(id(0))->IsChecked());
    EXPECT_FALSE(menu.FindItem(id(8))->IsChecked());
    EXPECT_TRUE(menu.FindItem(id(9))->IsChecked());
}

TEST_F(MenuCollectionTest, ChosenItemsReachTheirContributor)
{
    auto first = add(L"scan");
    auto second = add(L"part");
    wxMenu menu;
    menus().appendMenus(menu);

    // Id 4 is the second renderer's isRenderable toggle, which turns it off.
    EXPECT_TRUE(menus().onMenuCommand(id(4), view()));
    EXPECT_FALSE(second->isRenderable());
    EXPECT_TRUE(menus().onMenuCommand(id(1), view()));
    EXPECT_FALSE(first->isSelectable());
    EXPECT_TRUE(menus().onMenuCommand(id(2), view()));
    EXPECT_FALSE(first->isTransformable());
    EXPECT_TRUE(menus().onMenuCommand(id(8), view()));
    EXPECT_EQ(view().getCamera().getProjection(), niViewCamera::ORTHOGRAPHIC);
    EXPECT_TRUE(menus().onMenuCommand(id(9), view()));
    EXPECT_EQ(view().getCamera().getProjection(), niViewCamera::PERSPECTIVE);

    // Id 3 removes the first renderer, leaving only the second.
    EXPECT_TRUE(menus().onMenuCommand(id(3), view()));
    EXPECT_EQ(view().getRendererCollection().getRenderers(),
              niControls::niRendererCollection::RendererList{second});
    // Id 10 lies past the last issued id and -1 lies before the first, so both are refused.
    EXPECT_FALSE(menus().onMenuCommand(id(10), view()));
    EXPECT_FALSE(menus().onMenuCommand(id(-1), view()));
}

TEST_F(MenuCollectionTest, AnEmptyCollectionOffersADisabledObjectsSubmenu)
{
    wxMenu menu;
    menus().appendMenus(menu);
    // With no renderers, the Objects submenu is disabled and adds no ids, so Ortho takes id(0).
    EXPECT_EQ(menu.FindItemByPosition(0)->GetItemLabelText(), "Objects (0)");
    EXPECT_FALSE(menu.FindItemByPosition(0)->IsEnabled());
    EXPECT_NE(menu.FindItem(id(0)), nullptr);
    EXPECT_EQ(menu.FindItem(id(0))->GetItemLabelText(), "Ortho");
}

TEST_F(MenuCollectionTest, AStaleLocalIdBeyondTheListIsIgnored)
{
    add(L"scan");
    // A single renderer has local ids 0–3, so 4 and -1 are out of range and must not remove it.
    view().getRendererCollection().onMenuCommand(4, view());
    view().getRendererCollection().onMenuCommand(-1, view());
    EXPECT_EQ(view().getRendererCollection().getRenderers().size(), 1u);
}
