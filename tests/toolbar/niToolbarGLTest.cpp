/*
 * Tests niToolbarGL inside a shown view canvas. The fixture creates a toolbar, hands it to the
 * view and keeps a plain pointer to it, and adds buttons whose listener writes every event into
 * EventLog. Tests drive the canvas with synthetic mouse events or call the toolbar's handlers
 * directly. They then check element states, the logged events, the skip flag left on an event, the
 * pixels drawn on screen or in the overlay buffer, and the tooltip, group caption and hint
 * elements the toolbar creates and removes itself.
 */
#include "toolbar/niToolbarGL.h"
#include "tests/toolbar/ToolbarViewFixture.h"
#include "toolbar/niTBButton.h"
#include "toolbar/niTBImage.h"
#include "toolbar/niTBTextPanel.h"
#include "toolbar/niToolbarGLEvent.h"
#include "view/iRenderer.h"
#include "view/niEventListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using niControls::niTBButton;
using niControls::niTBButtonParams;
using niControls::niTBElement;
using niControls::niTBImage;
using niControls::niToolbarGL;
using niControls::TBEventInfo;
using OrvaneTests::pumpUntil;

namespace {

// Writes down every event as "kind id flags".
class EventLog : public niControls::niToolbarGLEvent
{
  public:
    void onPress(const TBEventInfo& info, int, int) override { add("press", info); }
    void onRelease(const TBEventInfo& info, int, int) override { add("release", info); }
    void onLeave(const TBEventInfo& info, int, int) override { add("leave", info); }
    void onEnter(const TBEventInfo& info, int, int) override { add("enter", info); }
    void onMotion(const TBEventInfo& info, int, int) override { add("motion", info); }

    std::vector<std::string> events;

  private:
    void add(const char* kind, const TBEventInfo& info)
    {
        // Each entry reads like "press 3 1", so tests can compare whole sequences of strings.
        events.push_back(std::string(kind) + " " + std::to_string(info.id) + " " +
                         std::to_string(info.flags));
    }
};

// A picture element that also writes down the handlers the toolbar calls on it.
class HandlerLog : public niTBImage
{
  public:
    // A 20 x 20 opaque blue picture at (0, 0) from the top-left corner.
    HandlerLog(std::vector<std::string>& log_, const char* name_)
        : niTBImage(solidPicture(20, 20, 0, 0, 255), 0, 0, TOP_LEFT, nullptr, true), log(log_), name(name_)
    {
    }
    void handlePress(niTBElement& element, wxMouseEvent&) override
    {
        // Records whose id the press came from, so a forwarded press shows up as "target press
        // from" followed by the id of the element first hit.
        log.push_back(name + " press from " + std::to_string(element.getId()));
    }

  private:
    std::vector<std::string>& log;
    std::string name;
};

// Counts the left presses that reach it.
class PressCounter : public niControls::niEventListener
{
  public:
    // Added to the view as a listener, so it shows which presses the toolbar lets through.
    void onLeftDown(wxMouseEvent&, niControls::niRenderWindow&) override { ++presses; }
    int presses = 0;
};

// A scene renderer that counts how often it is drawn.
class DrawCounter : public niControls::iRenderer
{
  public:
    // Added to the view as a renderer, so it shows how often the scene itself is drawn.
    void render(niControls::RenderContext&) override { ++draws; }
    int draws = 0;
};

class ToolbarTest : public ToolbarViewFixture
{
  protected:
    void SetUp() override
    {
        ToolbarViewFixture::SetUp();
        auto owned = std::make_unique<niToolbarGL>(&view());
        // The pointer is taken before the move; the view then owns the toolbar, and the pointer
        // stays usable while the view lives.
        toolbar = owned.get();
        view().setToolbar(std::move(owned));
    }

    // A 32 x 32 button at (x, y) from the top-left corner, heard by the log.
    int addButton(int x, int y, int style = 0, const std::wstring& tooltip = L"")
    {
        niTBButtonParams params;
        // Stored bytes 60, 60, 200: the green byte is 60, which the group test tells apart from
        // its members' 200.
        params.normal = solidPicture(32, 32, 200, 60, 60);
        params.listener = &log;
        params.x = x;
        params.y = y;
        params.style = style;
        params.tooltip = tooltip;
        return toolbar->addButton(params);
    }

    // Two hidden toggle members stacked under the group head, forwarding to it.
    std::vector<int> addMembers(int head)
    {
        // Buttons added between beginGroup and endGroup form one radio list, as the toggle test
        // shows.
        toolbar->beginGroup();
        std::vector<int> members;
        int previous = head;
        for (int i = 0; i < 2; ++i) {
            niTBButtonParams params;
            params.normal = solidPicture(32, 32, 60, 200, 60);
            // Each member is a hidden toggle placed below the previous button with a gap of
            // kMemberGap, and it forwards its events to the head.
            params.style = niTBButton::STYLE_TOGGLE | niTBButton::STYLE_GROUP_MEMBER;
            params.x = niTBButton::kMemberGap;
            params.anchor = niTBElement::BELOW;
            params.visible = false;
            params.tooltip = L"Member";
            params.relativeToId = previous;
            params.forwardId = head;
            previous = toolbar->addButton(params);
            members.push_back(previous);
        }
        toolbar->endGroup();
        // The head learns its members only after they all have ids.
        button(head).setGroupMembers(members);
        return members;
    }

    // Moves the pointer onto the middle of the button's tooltip element.
    void moveOntoTooltip(int id)
    {
        const niTBElement* tooltip = toolbar->find(button(id).getTooltipElementId());
        ASSERT_NE(tooltip, nullptr);
        const niControls::niTBRect rect = toolbar->rectOf(*tooltip);
        const wxPoint middle((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        // Asserts the balloon is the element found there, so the move lands on the balloon and not
        // on the button.
        ASSERT_EQ(toolbar->elementUnder(middle), tooltip);
        moveTo(middle.x, middle.y);
    }

    // The id must name a button; the pointer from findButton is used without a check.
    niTBButton& button(int id) { return *toolbar->findButton(id); }

    niToolbarGL* toolbar = nullptr;
    EventLog log;
};

TEST_F(ToolbarTest, PicturesAreDrawnAtTheirAnchorsTheRightWayUp)
{
    // Anchored bottom-right at (50, 50), the 10 x 10 picture covers x 589 to 598 and y 429 to 438.
    toolbar->addImage(solidPicture(10, 10, 255, 0, 0), 50, 50, niTBElement::BOTTOM_RIGHT, true);
    // A picture hanging from the top edge of the view, as a full-view overlay does.
    toolbar->addImage(solidPicture(6, 4, 255, 0, 255), 600, 0, niTBElement::TOP_LEFT, true);
    // Green on top, blue below: a button stores its picture bottom-up and must undo that.
    niTypes::niImage<unsigned char> halves = solidPicture(32, 32, 0, 0, 255);
    // Rows 0 to 15 of the stored picture get blue 0 and green 255; rows 16 to 31 stay blue.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            unsigned char* pixel = halves.row(y) + 4 * x;
            pixel[0] = 0;
            pixel[1] = 255;
        }
    }
    niTBButtonParams params;
    params.normal = halves;
    params.x = 5;
    params.y = 5;
    toolbar->addButton(params);
    // The screen reader settles the loop, so this redraw shows before the grab.
    view().refresh();

    const wxImage picture = screen();
    EXPECT_EQ(picture.GetRed(589, 429), 255);
    // Red reaches the far corner at (598, 438), and its neighbours on each side are not red.
    EXPECT_EQ(picture.GetRed(598, 438), 255);
    EXPECT_LT(picture.GetRed(588, 429), 250);
    EXPECT_LT(picture.GetRed(589, 428), 250);
    EXPECT_LT(picture.GetRed(599, 439), 250);
    // With the button at (5, 5), green covers y 5 to 20 and blue covers y 21 to 36, so the top of
    // the stored picture is drawn on top.
    EXPECT_EQ(picture.GetGreen(5, 5), 255);
    EXPECT_EQ(picture.GetGreen(36, 20), 255);
    EXPECT_EQ(picture.GetBlue(5, 21), 255);
    EXPECT_EQ(picture.GetBlue(36, 36), 255);
    EXPECT_NE(picture.GetBlue(5, 37), 255);
    // The top-edge picture covers x 600 to 605 and y 0 to 3.
    EXPECT_EQ(picture.GetRed(600, 0), 255);
    EXPECT_EQ(picture.GetBlue(605, 3), 255);
    EXPECT_NE(picture.GetBlue(605, 4), 255);
}

TEST_F(ToolbarTest, EventsGoToTheEarlierOfTwoOverlappingElementsAndFollowForwardIds)
{
    std::vector<std::string> handled;
    auto* first = new HandlerLog(handled, "first");
    auto* second = new HandlerLog(handled, "second");
    auto* target = new HandlerLog(handled, "target");
    auto* stray = new HandlerLog(handled, "stray");
    // Each element keeps its (0, 0) position until moved, so first covers (0, 0) to (19, 19).
    const int firstId = toolbar->addElement(first);
    toolbar->addElement(second);
    const int targetId = toolbar->addElement(target);
    const int strayId = toolbar->addElement(stray);
    second->setPosition({10.0f, 10.0f, 0.0f});
    target->setPosition({100.0f, 100.0f, 0.0f});
    stray->setPosition({200.0f, 200.0f, 0.0f});
    first->setForwardId(targetId);
    EXPECT_FALSE(stray->setForwardId(strayId)) << "a forward id naming the element itself is refused";
    // A forward id that names no element leaves only the stray's own handler to run.
    stray->setForwardId(999);

    // (15, 15) lies on the first element and on the second; the first hands it on to the target.
    mouse(wxEVT_LEFT_DOWN, 15, 15);
    mouse(wxEVT_LEFT_UP, 15, 15);
    mouse(wxEVT_LEFT_DOWN, 205, 205);
    mouse(wxEVT_LEFT_UP, 205, 205);
    // The first element handles the press and then hands it to the target; the second is never
    // asked.
    const std::vector<std::string> expected{"first press from " + std::to_string(firstId),
                                            "target press from " + std::to_string(firstId),
                                            "stray press from " + std::to_string(strayId)};
    EXPECT_EQ(handled, expected);
}

TEST_F(ToolbarTest, ToolbarSeesThePointerFirstAndHoveringNeverRedrawsTheScene)
{
    PressCounter later;
    // The listener is added before the button, yet the toolbar still sees the pointer first.
    view().addListener(&later);
    auto scene = std::make_shared<DrawCounter>();
    view().addRenderer(scene);
    const int id = addButton(5, 5, 0, L"Home");
    // Draws the scene once and settles before anything is counted.
    view().restartScene();
    settle(100);

    click(10, 10);
    EXPECT_EQ(later.presses, 0) << "a press on a button is the toolbar's";
    // A click at (300, 300) is off every element, so it reaches the listener.
    click(300, 300);
    EXPECT_EQ(later.presses, 1);

    const int drawsBefore = scene->draws;
    moveTo(10, 10);
    // Waits until the hover has shown the tooltip and the toolbar has no redraw left, so the count
    // below covers the whole hover.
    ASSERT_TRUE(pumpUntil([&] { return button(id).isTooltipShown() && !toolbar->isRedrawPending(); }, 1000));
    moveTo(300, 300);
    settle(100);
    // Showing and hiding the tooltip redraws only the overlay, never the scene.
    EXPECT_EQ(scene->draws, drawsBefore);
}

TEST_F(ToolbarTest, ReleaseOutsideEveryElementLeavesTheEventToOthersAndThePressOwed)
{
    const int id = addButton(5, 5);
    mouse(wxEVT_LEFT_DOWN, 10, 10);
    // The press on the button leaves the toolbar owing a release.
    EXPECT_TRUE(toolbar->isPressed());
    // The canvas holds the mouse from the press until a release reaches it.
    mouse(wxEVT_LEFT_UP, 300, 300);
    EXPECT_TRUE(toolbar->isPressed());

    // Calling the handler directly shows the skip flag the view would see.
    wxMouseEvent outside(wxEVT_LEFT_UP);
    outside.SetPosition(wxPoint(300, 300));
    toolbar->onLeftUp(outside, view());
    EXPECT_FALSE(outside.GetSkipped()) << "Skip marks an event consumed in the view";
    // A release off every element leaves the press owed.
    EXPECT_TRUE(toolbar->isPressed());

    wxMouseEvent over(wxEVT_LEFT_UP);
    over.SetPosition(wxPoint(10, 10));
    toolbar->onLeftUp(over, view());
    // Only a release over an element pays the owed press, and the button goes back to normal.
    EXPECT_TRUE(over.GetSkipped());
    EXPECT_FALSE(toolbar->isPressed());
    EXPECT_EQ(button(id).getState(), niTBButton::STATE_NORMAL);
}

TEST_F(ToolbarTest, APressElsewhereVoidsTheOwedReleaseSoTheNextReleaseOverAnElementIsLeftToOthers)
{
    addButton(5, 5);
    mouse(wxEVT_LEFT_DOWN, 10, 10);
    // Leaves a release owed, as in the test above.
    mouse(wxEVT_LEFT_UP, 300, 300);
    ASSERT_TRUE(toolbar->isPressed());

    // A drag that starts on the scene and ends over an element (a tool's stroke picture).
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetPosition(wxPoint(300, 300));
    // A press off every element clears the owed release and is left to the view.
    toolbar->onLeftDown(press, view());
    EXPECT_FALSE(press.GetSkipped());
    EXPECT_FALSE(toolbar->isPressed());
    wxMouseEvent release(wxEVT_LEFT_UP);
    release.SetPosition(wxPoint(10, 10));
    toolbar->onLeftUp(release, view());
    EXPECT_FALSE(release.GetSkipped()) << "the release belongs to the drag's owner";
}

TEST_F(ToolbarTest, MovingOntoAnAdjacentButtonLeavesTheFirstBeforeEnteringTheSecond)
{
    const int left = addButton(5, 5);
    const int right = addButton(38, 5);
    // (20, 20) is on the left button; the log is cleared so only the crossing is compared.
    moveTo(20, 20);
    log.events.clear();
    // x 40 lies on the right button, 38 to 69, and past the left one, 5 to 36.
    moveTo(40, 20);
    // Entering tells the listener of the motion too, before the motion itself goes out.
    const std::vector<std::string> expected{
        "leave " + std::to_string(left) + " 0", "enter " + std::to_string(right) + " 0",
        "motion " + std::to_string(right) + " 0", "motion " + std::to_string(right) + " 0"};
    EXPECT_EQ(log.events, expected);
    EXPECT_EQ(button(left).getState(), niTBButton::STATE_NORMAL);
    // The left button returns to normal and the right one hovers.
    EXPECT_EQ(button(right).getState(), niTBButton::STATE_HOVER);
}

TEST_F(ToolbarTest, ToggleAlternatesAndRadioMembersStayPressed)
{
    const int single = addButton(5, 5, niTBButton::STYLE_TOGGLE);
    toolbar->beginGroup();
    const std::vector<int> radio{addButton(5, 50, niTBButton::STYLE_TOGGLE),
                                 addButton(40, 50, niTBButton::STYLE_TOGGLE),
                                 addButton(75, 50, niTBButton::STYLE_TOGGLE)};
    toolbar->endGroup();
    // Each button of the group holds the whole list; the button outside it holds none.
    EXPECT_EQ(button(radio[1]).getRadioList(), radio);
    EXPECT_TRUE(button(single).getRadioList().empty());

    click(10, 10);
    EXPECT_EQ(button(single).getState(), niTBButton::STATE_PRESSED);
    // The button reports the click with the pressed bit; the toolbar then reports the press.
    const std::vector<std::string> presses{"press " + std::to_string(single) + " 3",
                                           "press " + std::to_string(single) + " 1"};
    // The last entry is the release, so the two entries before it are the press reports.
    EXPECT_EQ(std::vector<std::string>(log.events.end() - 3, log.events.end() - 1), presses);
    click(10, 10);
    // A second click releases the toggle, and the pointer still on it leaves it hovering.
    EXPECT_EQ(button(single).getState(), niTBButton::STATE_HOVER);

    click(10, 60);
    click(45, 60);
    // The second click on the same radio member leaves it pressed, and the click before released
    // the first member.
    click(45, 60);
    EXPECT_EQ(button(radio[0]).getState(), niTBButton::STATE_NORMAL);
    EXPECT_EQ(button(radio[1]).getState(), niTBButton::STATE_PRESSED);
    EXPECT_EQ(button(radio[2]).getState(), niTBButton::STATE_NORMAL);
    EXPECT_FALSE(button(radio[1]).press(niTBButton::PRESS_RELEASE)) << "a radio member cannot be released";
}

TEST_F(ToolbarTest, DisabledButtonIgnoresClicksAndEnablingRestoresItsState)
{
    const int id = addButton(5, 5, niTBButton::STYLE_TOGGLE);
    // Pressed before it is disabled, so enabling must bring that pressed state back.
    ASSERT_TRUE(toolbar->setButtonPressed(id, true));
    ASSERT_TRUE(toolbar->setButtonEnabled(id, false));
    EXPECT_EQ(button(id).getState(), niTBButton::STATE_DISABLED);
    click(10, 10);
    EXPECT_EQ(button(id).getState(), niTBButton::STATE_DISABLED);
    toolbar->setButtonEnabled(id, true);
    EXPECT_EQ(button(id).getState(), niTBButton::STATE_PRESSED);
    // An unknown id is refused.
    EXPECT_FALSE(toolbar->setButtonEnabled(999, true));
    const int image = toolbar->addImage(solidPicture(4, 4, 0, 0, 0), 0, 0, 1, true);
    // An image is not a button, so it cannot be pressed.
    EXPECT_FALSE(toolbar->setButtonPressed(image, true));
}

TEST_F(ToolbarTest, GroupOpensOnHoverStaysOpenOverItsMembersAndClosesAfterLeaving)
{
    const int head = addButton(100, 5, niTBButton::STYLE_GROUP_HEAD, L"Modes");
    const std::vector<int> members = addMembers(head);
    const niControls::niTBRect second = toolbar->rectOf(button(members[1]));
    // Members stack 3 pixels apart: the head ends at 5 + 32 = 37, the first member spans 40 to 71
    // and the second starts at 75.
    EXPECT_EQ(second.top, 5 + 32 + 3 + 32 + 3) << "members stack under the head with a gap of 3";
    EXPECT_EQ(second.left, 100);

    moveTo(110, 10);
    // Hovering starts the open timer but does not open the group yet.
    EXPECT_TRUE(button(head).isOpenTimerRunning());
    EXPECT_FALSE(button(head).isOpen());
    EXPECT_TRUE(pumpUntil([&] { return button(head).isOpen(); }, 2000));
    EXPECT_TRUE(button(members[0]).isVisible());
    EXPECT_TRUE(button(members[0]).isTooltipShown()) << "an open group shows its members' tooltips";
    EXPECT_TRUE(button(head).isTooltipShown()) << "and its caption";

    // Onto a member: it forwards to the head, which keeps the group open.
    moveTo(110, 50);
    // Pumps 800 ms with no condition to give a close a chance to happen.
    pumpUntil({}, 800);
    EXPECT_TRUE(button(head).isOpen());

    moveTo(400, 300);
    // Leaving every element of the group starts the close timer, and the group closes within 2000
    // ms.
    EXPECT_TRUE(button(head).isCloseTimerRunning());
    EXPECT_TRUE(pumpUntil([&] { return !button(head).isOpen(); }, 2000));
    EXPECT_FALSE(button(members[0]).isVisible());
    EXPECT_FALSE(button(members[0]).isTooltipShown());

    // A click on the head opens at once; a click on a member picks it and closes the group.
    click(110, 10);
    EXPECT_TRUE(button(head).isOpen());
    // y 85 lies on the second member, 75 to 106.
    click(110, 85);
    EXPECT_TRUE(button(members[1]).isPressed());
    EXPECT_FALSE(button(head).isOpen());
    // Green byte 200 is the members' picture, not the head's own 60.
    EXPECT_EQ(button(head).shownPicture().row(0)[1], 200) << "the head shows its pressed member";
}

TEST_F(ToolbarTest, TooltipBalloonAppearsBelowItsButtonAndGoesWhenLeft)
{
    const int id = addButton(5, 5, 0, L"Home");
    moveTo(10, 10);
    ASSERT_TRUE(pumpUntil([&] { return button(id).isTooltipShown(); }, 1000));
    const niTBElement* balloon = toolbar->find(button(id).getTooltipElementId());
    ASSERT_NE(balloon, nullptr);
    const niControls::niTBRect rect = toolbar->rectOf(*balloon);
    // The button ends at 37, so the balloon's top lies just below it, between 38 and 47.
    EXPECT_GT(rect.top, 37);
    EXPECT_LT(rect.top, 48);
    EXPECT_GT(rect.right - rect.left, 30) << "as wide as its text";

    const niTypes::niImage<unsigned char> picture = overlay();
    // Takes the balloon's middle row, 3 pixels in from its left edge; overlay rows count from the
    // top like rect coordinates.
    const unsigned char* middle = picture.row((rect.top + rect.bottom) / 2) + 4 * (rect.left + 3);
    EXPECT_GT(middle[3], 100) << "the balloon is drawn";

    moveTo(300, 300);
    EXPECT_FALSE(button(id).isTooltipShown());
    // The balloon element is removed, not just hidden, and only the button's id remains.
    EXPECT_EQ(toolbar->find(button(id).getTooltipElementId()), nullptr);
    EXPECT_EQ(toolbar->getElementIds(), std::vector<int>{id});

    // Leaving the whole view from over the button takes the balloon away too.
    moveTo(10, 10);
    ASSERT_TRUE(pumpUntil([&] { return button(id).isTooltipShown(); }, 1000));
    // A leave event at the top edge, with the button still under the pointer's last position.
    mouse(wxEVT_LEAVE_WINDOW, 10, 0);
    EXPECT_FALSE(button(id).isTooltipShown());
    EXPECT_EQ(button(id).getState(), niTBButton::STATE_NORMAL);
}

// Leaving a button for its own balloon deletes the balloon under the pointer while the
// toolbar is handing out that motion.
TEST_F(ToolbarTest, MovingOntoTheTooltipBalloonLeavesTheButtonAndTheBalloonGoes)
{
    const int id = addButton(5, 5, 0, L"Home");
    moveTo(10, 10);
    ASSERT_TRUE(pumpUntil([&] { return button(id).isTooltipShown(); }, 1000));
    log.events.clear();
    // The balloon lies outside the button, so this move leaves the button.
    moveOntoTooltip(id);
    EXPECT_FALSE(button(id).isTooltipShown());
    EXPECT_EQ(toolbar->getElementIds(), std::vector<int>{id});
    EXPECT_EQ(button(id).getState(), niTBButton::STATE_NORMAL);
    // Only the leave is logged, and nothing reaches the log for the deleted balloon.
    EXPECT_EQ(log.events, std::vector<std::string>{"leave " + std::to_string(id) + " 0"});
}

// An open group's head rebuilds its caption when left: the caption under the pointer is
// replaced by a new one while the toolbar is handing out that motion.
TEST_F(ToolbarTest, MovingOntoAGroupCaptionKeepsTheGroupOpenWithANewCaption)
{
    const int head = addButton(100, 5, niTBButton::STYLE_GROUP_HEAD, L"Modes");
    addMembers(head);
    moveTo(110, 10);
    // The click opens the group at once, and the open group shows the head's caption.
    click(110, 10);
    ASSERT_TRUE(button(head).isOpen());
    ASSERT_TRUE(button(head).isTooltipShown());
    const int caption = button(head).getTooltipElementId();
    moveOntoTooltip(head);
    EXPECT_TRUE(button(head).isOpen());
    EXPECT_TRUE(button(head).isTooltipShown());
    // The old caption's id no longer names an element, while the head's new caption id does.
    EXPECT_EQ(toolbar->find(caption), nullptr);
    EXPECT_NE(toolbar->find(button(head).getTooltipElementId()), nullptr);
}

TEST_F(ToolbarTest, HintPanelSpansTheViewInTheToolStyleAndHidesOnEmptyText)
{
    // Two lines of hint text shown in the tool style.
    toolbar->showHint(L"Drag to move\nShift: rotate");
    niControls::niTBTextPanel& panel = toolbar->hintPanel();
    EXPECT_TRUE(panel.isVisible());
    // The panel is one pixel taller than its text.
    EXPECT_EQ(panel.getHeight(), panel.measureText().GetHeight() + 1);
    // At a width of 300 the panel takes the full width; at 640 it takes 640 - 2 x 5 - 138 - 105 =
    // 387.
    EXPECT_EQ(panel.widthFor(300), 300);
    EXPECT_EQ(panel.widthFor(640), 640 - 2 * 5 - 138 - 105);

    const niTypes::niImage<unsigned char> picture = overlay();
    const auto [width, height] = panel.getSize();
    EXPECT_EQ(width, 640 - 2 * 5 - 138 - 105);
    EXPECT_EQ(height, panel.getHeight());
    const niControls::niTBRect rect = toolbar->rectOf(panel);
    // The panel starts at x 5 + 138 = 143 and ends at y 480 - 10 = 470.
    EXPECT_EQ(rect.left, 5 + 138);
    EXPECT_EQ(rect.bottom, kHeight - 5 - 5);
    // A pixel 3 rows above the panel's bottom, halfway across.
    const unsigned char* inside = picture.row(rect.bottom - 3) + 4 * (rect.left + width / 2);
    EXPECT_LT(inside[2], 60) << "the dark fill";
    EXPECT_EQ(inside[3], 255);

    toolbar->showHint(L"");
    EXPECT_FALSE(panel.isVisible());
    // Empty text hides the panel and resets its margin to 8.
    EXPECT_EQ(panel.margin, 8) << "the default style is back";
}

TEST(TextPanelTest, HintBackgroundHasRimBorderAndFillWhereListed)
{
    const niTypes::niImage<unsigned char> background = niControls::niTBTextPanel::hintBackground();
    ASSERT_EQ(background.width, 15);
    ASSERT_EQ(background.height, 24);
    struct Spot
    {
        int x, y, red, alpha;
    };
    // Red 220 marks the rim, 5 the border and 34 the fill. The corner pixels (2, 0) and (0, 2) are
    // transparent, while (3, 0) and (0, 3) already lie on the rim.
    for (const Spot& spot :
         {Spot{2, 0, 0, 0}, Spot{3, 0, 220, 255}, Spot{11, 23, 220, 255}, Spot{2, 1, 220, 255},
          Spot{3, 1, 5, 255}, Spot{1, 2, 220, 255}, Spot{2, 2, 5, 255}, Spot{3, 2, 34, 255},
          Spot{0, 3, 220, 255}, Spot{1, 10, 5, 255}, Spot{7, 10, 34, 255}, Spot{14, 20, 220, 255},
          Spot{0, 2, 0, 0}}) {
        const unsigned char* pixel = background.row(spot.y) + 4 * spot.x;
        EXPECT_EQ(pixel[3], spot.alpha) << spot.x << "," << spot.y;
        // Colour is checked only where the pixel is opaque.
        if (spot.alpha) {
            EXPECT_EQ(pixel[2], spot.red) << spot.x << "," << spot.y;
        }
    }
}

} // namespace
