/*
 * Paints a brush stroke into a four-channel picture and shows it on the GL toolbar as an image
 * element. begin sizes and clears the picture and adds the element. The stamp calls fill
 * brush-shaped patches with the colour, and lastStamp joins successive points into an unbroken
 * line. end only removes the element, so paintedMask and copyInto can still read the picture
 * afterwards. getOrigin asks the toolbar where the element sits, which lets window coordinates be
 * matched to picture pixels.
 */
#include "tools/niStrokeOverlay.h"

#include "toolbar/niTBImage.h"
#include "toolbar/niToolbarGL.h"

#include <wx/gdicmn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace niControls {

bool niStrokeOverlay::begin(niToolbarGL* owner, niToolbarGLEvent* listener, int width, int height,
                            const niTypes::niImage<unsigned char>& brushPicture, const Colour& paint)
{
    // Any element left from an earlier stroke is removed first, so each overlay keeps at most one
    // picture on the toolbar.
    end();
    picture = niTypes::niImage<unsigned char>();
    if (width <= 0 || height <= 0)
        return false;
    // Four bytes per pixel with rows packed 4 * width bytes apart; the memset below gives every
    // pixel alpha 0.
    picture.create(width, height, 4, 4 * width);
    std::memset(picture.data, 0, std::size_t(picture.size));
    brush = brushPicture;
    colour = paint;
    // (-1, -1) means no point has been stamped yet, so the next stamp paints once instead of
    // drawing a line from an old point.
    lastStamp = {-1, -1};
    if (!owner)
        return true;
    toolbar = owner;
    new niTBImage(picture, 0, 0, niTBElement::TOP_LEFT, listener, true, toolbar, &elementId);
    toolbar->moveToFront(elementId);
    return true;
}

void niStrokeOverlay::end()
{
    if (toolbar && elementId != -1)
        toolbar->remove(elementId);
    elementId = -1;
    toolbar = nullptr;
}

void niStrokeOverlay::stampAtWindow(const wxPoint& point)
{
    if (toolbar && elementId != -1)
        stamp(toolbar->positionRelativeTo(elementId, point));
}

void niStrokeOverlay::stamp(const wxPoint& point)
{
    if (point.x < 0 || point.y < 0 || point.x >= picture.width || point.y >= picture.height)
        return;
    stampAnywhere(point);
}

void niStrokeOverlay::stampAnywhere(const wxPoint& point)
{
    if (picture.empty())
        return;
    if (lastStamp == wxPoint(-1, -1)) {
        stampOnce(point);
    } else {
        // Walks from the new point back to the previous one in count steps. With last (10, 10) and
        // point (14, 12), d is (-4, -2) and count is 4, so the stamps land at (14, 12), (13, 12),
        // (12, 11), (11, 11) and (10, 10), with integer division truncating.
        const wxPoint d = lastStamp - point;
        const int count = std::max(std::abs(d.x), std::abs(d.y));
        for (int i = 0; i <= count; ++i)
            stampOnce(count == 0 ? point : wxPoint(point.x + d.x * i / count, point.y + d.y * i / count));
    }
    lastStamp = point;
}

void niStrokeOverlay::stampOnce(const wxPoint& point)
{
    const int n = brush.width;
    for (int row = 0; row < n; ++row) {
        // brush.width serves as both the row and the column count, and the brush is centred on the
        // point: with n = 5 the offsets run from -2 to +2.
        const int y = point.y + row - n / 2;
        if (y < 0 || y >= picture.height)
            continue;
        const unsigned char* mask = brush.row(row);
        unsigned char* target = picture.row(y);
        for (int col = 0; col < n; ++col) {
            const int x = point.x + col - n / 2;
            if (mask[col] != 0 && x >= 0 && x < picture.width)
                std::copy(colour.begin(), colour.end(), target + 4 * x);
        }
    }
}

wxPoint niStrokeOverlay::getOrigin() const
{
    const niTBElement* element = toolbar ? toolbar->find(elementId) : nullptr;
    if (!element)
        return {0, 0};
    const niTBRect rect = toolbar->rectOf(*element);
    return {rect.left, rect.top};
}

std::vector<unsigned char> niStrokeOverlay::paintedMask() const
{
    std::vector<unsigned char> mask(std::size_t(picture.width) * std::size_t(std::max(picture.height, 0)), 0);
    for (int y = 0; y < picture.height; ++y) {
        const unsigned char* row = picture.row(y);
        for (int x = 0; x < picture.width; ++x)
            mask[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] = row[4 * x + 3] != 0 ? 1 : 0;
    }
    return mask;
}

void niStrokeOverlay::copyInto(niTypes::niImage<unsigned char>& image) const
{
    // A picture of another size or channel count is left untouched, since copying rows into it
    // would overrun it.
    if (image.width != picture.width || image.height != picture.height || image.channels != picture.channels)
        return;
    for (int y = 0; y < picture.height; ++y)
        std::copy(picture.row(y), picture.row(y) + 4 * picture.width, image.row(y));
}

} // namespace niControls
