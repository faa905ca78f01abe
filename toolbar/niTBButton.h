#pragma once

#include "image/niImage.h"
#include "toolbar/niTBElement.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <array>
#include <vector>

namespace niControls {

struct niTBButtonParams;

// A picture button of the GL toolbar: push or toggle, alone or in a radio group, and the head
// of a drop-down group whose members it shows in a column below itself. It shows its tooltip
// in a balloon beside itself, and an open head shows its caption beside the column.
class niTBButton : public niTBElement, public wxEvtHandler
{
  public:
    enum State
    {
        STATE_NORMAL = 0,
        STATE_HOVER = 1,
        STATE_PRESSED = 2,
        STATE_DISABLED = 3
    };
    enum Picture
    {
        PICTURE_NORMAL = 0,
        PICTURE_HOVER = 1,
        PICTURE_PRESSED = 2,
        PICTURE_DISABLED = 3,
        PICTURE_OVERLAY = 4
    };
    enum Style
    {
        STYLE_DERIVE_HOVER = 0x01,
        STYLE_DERIVE_HOVER_TOO = 0x02,
        STYLE_DERIVE_PRESSED = 0x04,
        STYLE_DERIVE_PRESSED_TOO = 0x10,
        STYLE_TOGGLE = 0x20,
        STYLE_GROUP_MEMBER = 0x40,
        STYLE_GROUP_HEAD = 0x80
    };
    // Press logic arguments.
    enum Press
    {
        PRESS_RELEASE = 0,
        PRESS_SET = 1,
        PRESS_CLICK = 2
    };
    static constexpr int kTooltipTimerId = 2100;
    static constexpr int kOpenTimerId = 2101;
    static constexpr int kCloseTimerId = 2102;
    static constexpr int kOpenDelayMs = 800;
    static constexpr int kCloseDelayMs = 500;
    static constexpr int kMemberGap = 3;

    explicit niTBButton(const niTBButtonParams& params);
    ~niTBButton() override;

    std::array<int, 2> getSize() const override;
    void draw() override;
    void handleLeave(niTBElement& element, wxMouseEvent& event) override;
    void handleEnter(niTBElement& element, wxMouseEvent& event) override;
    void handleMotion(niTBElement& element, wxMouseEvent& event) override;
    void handlePress(niTBElement& element, wxMouseEvent& event) override;
    void handleRelease(niTBElement& element, wxMouseEvent& event) override;

    int getState() const { return state; }
    bool isToggle() const { return toggle; }
    bool isPressed() const { return state == STATE_PRESSED; }
    // Toggles only: false for a push button.
    bool setPressed(bool value);
    void setEnabled(bool enabled);
    // Applies the press logic; false when refused.
    bool press(int argument);

    const std::vector<int>& getRadioList() const { return radioList; }
    void setRadioList(const std::vector<int>& ids) { radioList = ids; }
    void setGroupMembers(const std::vector<int>& ids) { groupMembers = ids; }
    bool isOpen() const { return open; }
    void openGroup();
    void closeGroup();
    bool isTooltipShown() const { return tooltipShown; }
    int getTooltipElementId() const { return tooltipElementId; }
    void showTooltip(bool rebuild);
    void hideTooltip();
    bool isOpenTimerRunning() const { return openTimer.IsRunning(); }
    bool isCloseTimerRunning() const { return closeTimer.IsRunning(); }

    // The picture drawn now, top row last.
    niTypes::niImage<unsigned char> shownPicture() const;
    const niTypes::niImage<unsigned char>& getPicture(int which) const { return pictures[which]; }

  private:
    void click(wxMouseEvent& event);
    void onTimer(wxTimerEvent& event);
    void redraw();
    bool isMemberEvent(const niTBElement& element) const;
    niTBButton* member(int index) const;
    niTBButton* head() const;
    bool makeBalloon(niTypes::niImage<unsigned char>& balloon, int& anchor) const;
    bool makeCaption(niTypes::niImage<unsigned char>& caption, int& x, int& y) const;

    std::array<niTypes::niImage<unsigned char>, 5> pictures;
    int state = STATE_NORMAL;
    int savedState = STATE_NORMAL;
    int style = 0;
    bool toggle = false;
    std::vector<int> radioList;
    std::vector<int> groupMembers;
    bool open = false;
    bool inOpenGroup = false;
    bool tooltipShown = false;
    int tooltipElementId = 0;
    int rememberedMember = -1;
    bool pointerInside = false;
    wxTimer tooltipTimer;
    wxTimer openTimer;
    wxTimer closeTimer;
};

} // namespace niControls
