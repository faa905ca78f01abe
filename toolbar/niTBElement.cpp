/*
 * Computes where an element lands in the window. Screen-anchored elements are placed from their
 * position, counted from a viewport corner or set beside a reference rectangle. Other elements are
 * placed by projecting their 3-D position through the current GL model-view and projection
 * matrices. The overload without a viewport reads GL_VIEWPORT, so both paths need a current GL
 * context.
 */
#include "toolbar/niTBElement.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace niControls {

bool niTBElement::setForwardId(int value)
{
    // Forwarding to the element's own id is refused, and forwardId then keeps its old value.
    if (value == id)
        return false;
    forwardId = value;
    return true;
}

niTBRect niTBElement::getRect(const std::array<int, 4>& viewport, const niTBRect* reference) const
{
    return screenAnchored ? screenRect(viewport, reference) : projectedRect(viewport);
}

niTBRect niTBElement::getRect(const niTBRect* reference) const
{
    std::array<int, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    return getRect(viewport, reference);
}

niTBRect niTBElement::screenRect(const std::array<int, 4>& viewport, const niTBRect* reference) const
{
    const auto [w, h] = getSize();
    const int x = static_cast<int>(position.x);
    const int y = static_cast<int>(position.y);
    const int width = viewport[2];
    const int height = viewport[3];
    int left = x;
    int top = y;
    // Anchors 16..19 only count when there is a reference. Without one, no branch matches, so left
    // and top stay at the position, as with TOP_LEFT.
    const bool relative = reference && anchor >= ABOVE && anchor <= RIGHT_OF;
    if (relative) {
        const int rw = reference->right - reference->left;
        const int rh = reference->bottom - reference->top;
        if (anchor == ABOVE || anchor == BELOW) {
            left = reference->left + rw / 2 - w / 2;
            // Here x is the gap, not a coordinate: ABOVE with a reference top of 100, h 20 and x 3
            // gives top 100 - 20 - 3 = 77.
            top = anchor == ABOVE ? reference->top - h - x : reference->bottom + x;
        } else {
            left = anchor == LEFT_OF ? reference->left - w - x : reference->right + x;
            top = reference->top + rh / 2 - h / 2;
        }
    } else if (anchor == BOTTOM_LEFT) {
        // Counts rows up from the bottom: height 600 and y 10 give top 589, and the rectangle
        // extends downward from that row.
        top = height - y - 1;
    } else if (anchor == TOP_RIGHT) {
        left = width - x - 1;
    } else if (anchor == BOTTOM_RIGHT) {
        left = width - x - 1;
        top = height - y - 1;
    } else if (anchor == CENTRE) {
        left = x + width / 2;
        top = y + height / 2;
    }
    return {left, top, left + w, top + h};
}

niTBRect niTBElement::projectedRect(const std::array<int, 4>& viewport) const
{
    const auto [w, h] = getSize();
    double modelView[16];
    double projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    double wx = 0.0;
    double wy = 0.0;
    double wz = 0.0;
    gluProject(position.x, position.y, position.z, modelView, projection, viewport.data(), &wx, &wy, &wz);
    const int px = static_cast<int>(wx);
    // GL window y counts up from the bottom, so it is flipped to count rows from the top. The
    // projected point becomes the rectangle's bottom-left corner.
    const int py = viewport[3] - static_cast<int>(wy) - 1;
    return {px, py - h, px + w, py};
}

} // namespace niControls
