/*
 * A toolbar button with one picture per state plus an overlay, which can head a group of member
 * buttons shown as a column while the group is open. Toolbar mouse events drive its state, clicks
 * go to a listener, and three one-shot timers show the tooltip, open the group on hover and close
 * it after the pointer leaves. Members, the head and tooltip elements are reached by id through
 * the owning toolbar, so most actions do nothing without one.
 */
#include "toolbar/niTBButton.h"

#include "toolbar/niButtonPictures.h"
#include "toolbar/niEmbeddedPicture.h"
#include "toolbar/niFont.h"
#include "toolbar/niPictureDrawing.h"
#include "toolbar/niTBImage.h"
#include "toolbar/niTextPicture.h"
#include "toolbar/niToolbarGL.h"
#include "toolbar/niToolbarGLEvent.h"

#include <algorithm>

namespace niControls {

namespace {

// Room between a button and its balloon, and between a group's column and its caption.
constexpr int kBalloonGap = 4;
constexpr int kCaptionGap = 4;
constexpr int kBalloonTextHeight = 12;
constexpr int kCaptionTextHeight = 14;
// Text offsets inside the balloons: a member's balloon is stretched in its middle column, a
// plain button's 5 columns from its right edge.
constexpr int kMemberTextX = 9;
constexpr int kPlainTextX = 6;
constexpr int kPlainStretchFromRight = 5;
// Room right of the text, where the balloon's rounded end is.
constexpr int kTextRightRoom = 6;

} // namespace

// Hover and pressed pictures are derived only when missing and a derive style bit is set, and the
// disabled picture is always derived. Derivation uses the normal picture before mirror(0) is
// applied to every stored picture. A non-toggle always starts normal.
niTBButton::niTBButton(const niTBButtonParams& params)
    : style(params.style), tooltipTimer(this, kTooltipTimerId), openTimer(this, kOpenTimerId),
      closeTimer(this, kCloseTimerId)
{
    kind = KIND_BUTTON;
    pictures[PICTURE_NORMAL] = params.normal;
    pictures[PICTURE_HOVER] = params.hover;
    pictures[PICTURE_PRESSED] = params.pressed;
    if (pictures[PICTURE_HOVER].empty() && (style & (STYLE_DERIVE_HOVER | STYLE_DERIVE_HOVER_TOO)))
        pictures[PICTURE_HOVER] = niHoverPicture(params.normal);
    if (pictures[PICTURE_PRESSED].empty() && (style & (STYLE_DERIVE_PRESSED | STYLE_DERIVE_PRESSED_TOO)))
        pictures[PICTURE_PRESSED] = niPressedPicture(params.normal);
    pictures[PICTURE_DISABLED] = niDisabledPicture(params.normal);
    pictures[PICTURE_OVERLAY] = params.overlay;
    for (auto& picture : pictures) {
        if (!picture.empty())
            picture.mirror(0);
    }
    setPosition({static_cast<float>(params.x), static_cast<float>(params.y), 0.0f});
    setAnchor(params.anchor);
    setVisible(params.visible);
    setTooltip(params.tooltip);
    setListener(params.listener);
    setRelativeToId(params.relativeToId);
    setForwardId(params.forwardId);
    toggle = (style & STYLE_TOGGLE) != 0;
    state = toggle && params.pressedAtStart ? STATE_PRESSED : STATE_NORMAL;
    Bind(wxEVT_TIMER, &niTBButton::onTimer, this);
}

// Stops the timers so no tick reaches onTimer afterwards, and removes any tooltip element from the
// toolbar.
niTBButton::~niTBButton()
{
    tooltipTimer.Stop();
    openTimer.Stop();
    closeTimer.Stop();
    hideTooltip();
}

// Returns null for an out-of-range index, with no toolbar, or when the toolbar has no button with
// that id.
niTBButton* niTBButton::member(int index) const
{
    if (!getToolbar() || index < 0 || index >= static_cast<int>(groupMembers.size()))
        return nullptr;
    return getToolbar()->findButton(groupMembers[index]);
}

// A forward id of 0 means the button has no head.
niTBButton* niTBButton::head() const
{
    return getToolbar() && getForwardId() != 0 ? getToolbar()->findButton(getForwardId()) : nullptr;
}

// For a group head, the first member that is a pressed toggle wins. Failing that, the remembered
// member is used if visible, falling back to index 0 when the remembered index is out of range.
// That member's normal picture gets the head's overlay and is brightened while the head is
// hovered.
niTypes::niImage<unsigned char> niTBButton::shownPicture() const
{
    if (style & STYLE_GROUP_HEAD) {
        const niTBButton* chosen = nullptr;
        for (std::size_t i = 0; i < groupMembers.size() && !chosen; ++i) {
            const niTBButton* candidate = member(static_cast<int>(i));
            if (candidate && candidate->isToggle() && candidate->isPressed())
                chosen = candidate;
        }
        if (!chosen) {
            const int index =
                rememberedMember >= 0 && rememberedMember < static_cast<int>(groupMembers.size())
                    ? rememberedMember
                    : 0;
            const niTBButton* remembered = member(index);
            if (remembered && remembered->isVisible())
                chosen = remembered;
        }
        if (chosen) {
            niTypes::niImage<unsigned char> picture =
                niOverlaid(chosen->pictures[PICTURE_NORMAL], pictures[PICTURE_OVERLAY]);
            return state == STATE_HOVER ? niHoverPicture(picture) : picture;
        }
    }
    // state indexes pictures directly, so the STATE_ values must match the PICTURE_ slots. An
    // empty slot, such as an underived hover picture, shows the normal one.
    const niTypes::niImage<unsigned char>& current = pictures[state];
    return current.empty() ? pictures[PICTURE_NORMAL] : current;
}

// Follows the picture actually shown, so a head's size tracks its chosen member.
std::array<int, 2> niTBButton::getSize() const
{
    const niTypes::niImage<unsigned char> picture = shownPicture();
    return {picture.width, picture.height};
}

void niTBButton::draw()
{
    const niTypes::niImage<unsigned char> picture = shownPicture();
    if (picture.empty())
        return;
    niToolbarGL* owner = getToolbar();
    const niTBRect rect = owner ? owner->rectOf(*this) : getRect();
    // rect.top + height is the bottom edge counted from the top. With topDown false the picture
    // grows upwards to rect.top. Stereo toolbars draw without blending.
    niDrawPictureAt(picture, rect.left, rect.top + picture.height, false, !(owner && owner->isStereo()));
}

// While disabled, the value goes to savedState so re-enabling brings it back.
bool niTBButton::setPressed(bool value)
{
    if (!toggle)
        return false;
    if (state == STATE_DISABLED)
        savedState = value ? STATE_PRESSED : STATE_NORMAL;
    else
        state = value ? STATE_PRESSED : STATE_NORMAL;
    redraw();
    return true;
}

void niTBButton::setEnabled(bool enabled)
{
    // Disabling twice keeps the first saved state, and enabling an enabled button changes nothing
    // but the redraw.
    if (!enabled && state != STATE_DISABLED) {
        savedState = state;
        state = STATE_DISABLED;
    } else if (enabled && state == STATE_DISABLED) {
        state = savedState;
    }
    redraw();
}

// A plain toggle flips between pressed and hover; for example, a pressed toggle clicked becomes
// hover. A radio toggle releases pressed siblings and sets disabled siblings to come back normal.
// PRESS_SET and PRESS_RELEASE override the result. This does not redraw, so callers do.
bool niTBButton::press(int argument)
{
    if (state == STATE_DISABLED || (argument == PRESS_RELEASE && toggle && !radioList.empty()))
        return false;
    int next = STATE_PRESSED;
    if (toggle && radioList.empty()) {
        next = state == STATE_PRESSED ? STATE_HOVER : STATE_PRESSED;
    } else if (toggle) {
        for (int siblingId : radioList) {
            niTBButton* sibling =
                getToolbar() && siblingId != getId() ? getToolbar()->findButton(siblingId) : nullptr;
            if (!sibling)
                continue;
            if (sibling->state == STATE_PRESSED)
                sibling->state = STATE_NORMAL;
            else if (sibling->state == STATE_DISABLED)
                sibling->savedState = STATE_NORMAL;
        }
    }
    if (argument == PRESS_SET)
        next = STATE_PRESSED;
    else if (argument == PRESS_RELEASE)
        next = STATE_NORMAL;
    state = next;
    return true;
}

void niTBButton::click(wxMouseEvent& event)
{
    press(PRESS_CLICK);
    // The head remembers this member's index, so shownPicture shows it on the head.
    if (niTBButton* owner = head()) {
        const auto& members = owner->groupMembers;
        const auto found = std::find(members.begin(), members.end(), getId());
        if (found != members.end())
            owner->rememberedMember = static_cast<int>(found - members.begin());
    }
    if (getListener()) {
        TBEventInfo info{getId(), TBEventInfo::FLAG_CLICK, getToolbar()};
        // The pressed flag reflects the state after press, so listeners see the new state.
        if (isPressed())
            info.flags |= TBEventInfo::FLAG_PRESSED;
        const wxPoint at = getToolbar() ? getToolbar()->positionRelativeTo(getId(), event.GetPosition())
                                        : event.GetPosition();
        getListener()->onPress(info, at.x, at.y);
    }
    redraw();
}

bool niTBButton::isMemberEvent(const niTBElement& element) const
{
    return std::find(groupMembers.begin(), groupMembers.end(), element.getId()) != groupMembers.end();
}

void niTBButton::handleEnter(niTBElement& element, wxMouseEvent&)
{
    // The toolbar passes events of other elements too. Here only re-entry into a member of an open
    // group matters, which cancels a pending close.
    if (&element != this) {
        // The pointer came onto one of the members: the group stays open.
        if (open && isMemberEvent(element))
            closeTimer.Stop();
        return;
    }
    pointerInside = true;
    const int before = state;
    if (state == STATE_NORMAL)
        state = STATE_HOVER;
    // Rebuilt because makeBalloon picks the hover artwork from pointerInside, which was just set.
    if (tooltipShown)
        showTooltip(true);
    if (!getTooltip().empty())
        tooltipTimer.StartOnce(1);
    // A head with members opens after kOpenDelayMs unless a press opens it sooner.
    if (!open && !groupMembers.empty())
        openTimer.StartOnce(kOpenDelayMs);
    if (open)
        closeTimer.Stop();
    if (state != before)
        redraw();
}

void niTBButton::handleLeave(niTBElement& element, wxMouseEvent&)
{
    if (&element != this) {
        // Leaving a member starts the close countdown once. Entering a member within kCloseDelayMs
        // stops it.
        if (open && isMemberEvent(element) && !closeTimer.IsRunning())
            closeTimer.StartOnce(kCloseDelayMs);
        return;
    }
    pointerInside = false;
    const int before = state;
    // A pressed non-toggle returns to normal, so dragging off cancels the press look.
    if (state == STATE_HOVER || (state == STATE_PRESSED && !toggle))
        state = STATE_NORMAL;
    // Balloons of heads and open-group members are rebuilt rather than hidden, which drops the
    // member hover artwork.
    if (groupMembers.empty() && !inOpenGroup)
        hideTooltip();
    else if (tooltipShown)
        showTooltip(true);
    tooltipTimer.Stop();
    if (open && !closeTimer.IsRunning())
        closeTimer.StartOnce(kCloseDelayMs);
    if (!open)
        openTimer.Stop();
    if (state != before)
        redraw();
}

void niTBButton::handleMotion(niTBElement&, wxMouseEvent&) {}

void niTBButton::handlePress(niTBElement& element, wxMouseEvent& event)
{
    if (&element != this || state == STATE_DISABLED)
        return;
    // Must match the test in handleRelease, or such a member would click twice or not at all.
    const bool clicksOnRelease =
        toggle && (style & STYLE_GROUP_MEMBER) && !radioList.empty() && getForwardId() != 0;
    if (!clicksOnRelease)
        click(event);
    // A press opens a head's group at once and cancels the delayed open.
    if (style & STYLE_GROUP_HEAD) {
        openTimer.Stop();
        openGroup();
    }
}

void niTBButton::handleRelease(niTBElement& element, wxMouseEvent& event)
{
    if (&element != this || state == STATE_DISABLED)
        return;
    const bool clicksOnRelease =
        toggle && (style & STYLE_GROUP_MEMBER) && !radioList.empty() && getForwardId() != 0;
    if (clicksOnRelease) {
        click(event);
        niTBButton* owner = head();
        if (owner && owner->isOpen())
            owner->closeGroup();
        redraw();
        return;
    }
    // Toggles keep the state click gave them.
    if (!toggle && state == STATE_PRESSED) {
        state = STATE_NORMAL;
        redraw();
    }
}

void niTBButton::onTimer(wxTimerEvent& event)
{
    // All three timers share this handler and are told apart by id. Other ids are skipped so other
    // handlers see them.
    switch (event.GetId()) {
    case kTooltipTimerId:
        // Shows a balloon only for buttons without members, and only if the pointer is still
        // inside.
        if (groupMembers.empty() && pointerInside) {
            showTooltip(false);
            redraw();
        }
        break;
    case kOpenTimerId:
        openGroup();
        break;
    case kCloseTimerId:
        closeGroup();
        break;
    default:
        event.Skip();
    }
}

void niTBButton::openGroup()
{
    niToolbarGL* owner = getToolbar();
    if (!owner)
        return;
    // Stops a pending close so it cannot undo this open.
    closeTimer.Stop();
    for (int elementId : owner->getElementIds()) {
        niTBButton* other = owner->findButton(elementId);
        if (other && other != this && other->isOpen())
            other->closeGroup();
    }
    // Members are shown and flagged before open is set and before tooltips are built. makeBalloon
    // reads inOpenGroup for member artwork, and the head, now open, builds a caption instead of a
    // balloon.
    for (std::size_t i = 0; i < groupMembers.size(); ++i) {
        if (niTBButton* shownMember = member(static_cast<int>(i))) {
            shownMember->setVisible(true);
            shownMember->inOpenGroup = true;
        }
    }
    open = true;
    for (std::size_t i = 0; i < groupMembers.size(); ++i) {
        if (niTBButton* shownMember = member(static_cast<int>(i)))
            shownMember->showTooltip(true);
    }
    showTooltip(true);
    redraw();
}

void niTBButton::closeGroup()
{
    closeTimer.Stop();
    openTimer.Stop();
    // Hidden members lose hover and balloons, so they come back plain the next time the group
    // opens.
    for (std::size_t i = 0; i < groupMembers.size(); ++i) {
        if (niTBButton* shownMember = member(static_cast<int>(i))) {
            shownMember->hideTooltip();
            shownMember->setVisible(false);
            shownMember->setHovered(false);
            shownMember->inOpenGroup = false;
            if (shownMember->state == STATE_HOVER)
                shownMember->state = STATE_NORMAL;
        }
    }
    open = false;
    hideTooltip();
    redraw();
}

bool niTBButton::makeBalloon(niTypes::niImage<unsigned char>& balloon, int& balloonAnchor) const
{
    const bool member = inOpenGroup;
    // The artwork comes from three embedded pictures: plain, member, and member under the pointer.
    const char* name =
        !member ? "tooltip_plain" : (pointerInside ? "tooltip_member_hover" : "tooltip_member");
    niTypes::niImage<unsigned char> background;
    if (!niEmbeddedPicture(name, background))
        return false;
    niTextOnBackgroundLayout layout;
    layout.shadow = true;
    layout.offsetX = member ? kMemberTextX : kPlainTextX;
    layout.stretchColumn = member ? -1 : std::max(0, background.width - kPlainStretchFromRight);
    const wxFont font = niMakeFont("Verdana", kBalloonTextHeight);
    // Example: an 80-pixel text on a plain balloon gives width 80 + 6 + 6 = 92.
    layout.width = niMeasureText(font, wxString(getTooltip())).GetWidth() + layout.offsetX + kTextRightRoom;
    if (!niWideTextOntoBackground(wxString(getTooltip()), *wxWHITE, &font, background, balloon, layout))
        return false;
    // Members stand in a column under their head: their balloons go to the right. Buttons
    // below another sit in a column too; everything else is in the row along the top edge.
    balloonAnchor = getAnchor() == BELOW || getAnchor() == ABOVE ? RIGHT_OF : BELOW;
    return true;
}

bool niTBButton::makeCaption(niTypes::niImage<unsigned char>& caption, int& x, int& y) const
{
    niToolbarGL* owner = getToolbar();
    const niTBButton* first = member(0);
    if (!owner || !first)
        return false;
    const wxFont font = niMakeFont("Verdana", kCaptionTextHeight);
    niTypes::niImage<unsigned char> text;
    // White text at alpha 128, rotated to run along the column.
    niWideTextToPicture(wxString(getTooltip()), text, wxColour(255, 255, 255, 128), &font);
    text.rotate(0);
    caption = std::move(text);
    const niTBRect column = owner->rectOf(*first);
    // The caption ends kCaptionGap left of the first member's column; a column at 300 with a
    // 20-wide caption gives x = 276.
    x = column.left - caption.width - kCaptionGap;
    y = column.top;
    return true;
}

void niTBButton::showTooltip(bool rebuild)
{
    niToolbarGL* owner = getToolbar();
    // Without rebuild, a tooltip already shown is kept.
    if (!owner || (tooltipShown && !rebuild))
        return;
    hideTooltip();
    if (getTooltip().empty())
        return;
    niTypes::niImage<unsigned char> picture;
    auto* balloon = new niTBImage();
    // An open head places its caption at toolbar coordinates. Any other button places a balloon
    // kBalloonGap beside itself through relativeToId.
    if (open) {
        int x = 0;
        int y = 0;
        if (!makeCaption(picture, x, y)) {
            delete balloon;
            return;
        }
        balloon->setPosition({static_cast<float>(x), static_cast<float>(y), 0.0f});
        balloon->setAnchor(TOP_LEFT);
    } else {
        int balloonAnchor = BELOW;
        if (!makeBalloon(picture, balloonAnchor)) {
            delete balloon;
            return;
        }
        balloon->setPosition({static_cast<float>(kBalloonGap), 0.0f, 0.0f});
        balloon->setAnchor(balloonAnchor);
        balloon->setRelativeToId(getId());
    }
    balloon->setPicture(picture);
    balloon->setVisible(true);
    // The element is deleted here only when its picture cannot be made. After this it is reached
    // only through tooltipElementId.
    tooltipElementId = owner->addElement(balloon);
    tooltipShown = true;
}

void niTBButton::hideTooltip()
{
    // Repeated calls only reset the flag and id.
    if (tooltipShown && getToolbar())
        getToolbar()->remove(tooltipElementId);
    tooltipShown = false;
    tooltipElementId = 0;
}

void niTBButton::redraw()
{
    // Requests a redraw rather than drawing, and does nothing without a toolbar.
    if (getToolbar())
        getToolbar()->requestRedraw();
}

} // namespace niControls
