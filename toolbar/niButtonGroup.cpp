/*
 * Builds a drop-down button group on a toolbar. It adds a head button, then a chain of hidden
 * toggle members that each sit below the button before them and forward to the head. Finally it
 * hands the head its member ids.
 */
#include "toolbar/niButtonGroup.h"

#include "toolbar/niEmbeddedPicture.h"
#include "toolbar/niTBButton.h"
#include "toolbar/niToolbarGL.h"

namespace niControls {

namespace {

constexpr int kDerived = niTBButton::STYLE_DERIVE_HOVER | niTBButton::STYLE_DERIVE_PRESSED;

niTypes::niImage<unsigned char> embedded(const char* name)
{
    niTypes::niImage<unsigned char> picture;
    niEmbeddedPicture(name, picture);
    return picture;
}

} // namespace

std::vector<int> niAddButtonGroup(niToolbarGL& toolbar, niToolbarGLEvent* listener, niTBButtonParams head,
                                  const std::vector<niButtonGroupItem>& items, int pressed)
{
    // If pressed is out of range, the head falls back to the first choice's picture; for example,
    // pressed -1 with three items shows items[0].
    const bool known = pressed >= 0 && std::size_t(pressed) < items.size();
    head.normal = embedded(items.empty() ? "" : items[known ? std::size_t(pressed) : 0].picture);
    head.overlay = embedded("tb_group_marker");
    head.listener = listener;
    head.style = niTBButton::STYLE_GROUP_HEAD | kDerived;
    const int headId = toolbar.addButton(head);
    std::vector<int> ids{headId};
    // The members are added between beginGroup and endGroup, which makes them one group; the head
    // is added outside it.
    toolbar.beginGroup();
    int previous = headId;
    for (std::size_t i = 0; i < items.size(); ++i) {
        niTBButtonParams params;
        params.normal = embedded(items[i].picture);
        params.listener = listener;
        params.style = niTBButton::STYLE_TOGGLE | niTBButton::STYLE_GROUP_MEMBER | kDerived;
        params.x = niTBButton::kMemberGap;
        // Each member is placed below the previously added button, so the members form a column
        // that starts under the head.
        params.anchor = niTBElement::BELOW;
        params.visible = false;
        // If pressed is out of range, no member starts pressed.
        params.pressedAtStart = int(i) == pressed;
        params.tooltip = items[i].tooltip;
        params.relativeToId = previous;
        params.forwardId = headId;
        previous = toolbar.addButton(params);
        ids.push_back(previous);
    }
    toolbar.endGroup();
    // The head is given only the member ids, without its own id.
    toolbar.findButton(headId)->setGroupMembers(std::vector<int>(ids.begin() + 1, ids.end()));
    return ids;
}

} // namespace niControls
