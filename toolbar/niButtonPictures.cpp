/*
 * Makes the hover, pressed and disabled variants of a button picture, and draws an overlay onto a
 * base picture. Each function works pixel by pixel on a tight copy from niTightCopy, so the input
 * is left untouched. Pixel pointers step by the channel count along each row. The first three
 * samples are colours and a fourth is alpha.
 */
#include "toolbar/niButtonPictures.h"

#include "toolbar/niPictureDrawing.h"

#include <algorithm>

namespace niControls {

namespace {

constexpr int kPlateBlue[3] = {200, 120, 50}; // blue, green, red
constexpr int kPlateAlpha = 170;
constexpr int kRimAlpha = 230;

// Mixes over onto under, weighting over by alpha out of 255 and rounding to nearest. Example:
// blend(200, 100, 90) = (18000 + 16500 + 127) / 255 = 135.
unsigned char blend(int over, int under, int alpha)
{
    return static_cast<unsigned char>((over * alpha + under * (255 - alpha) + 127) / 255);
}

} // namespace

niTypes::niImage<unsigned char> niHoverPicture(const niTypes::niImage<unsigned char>& normal)
{
    if (normal.empty())
        return {};
    niTypes::niImage<unsigned char> result = niTightCopy(normal);
    // A fourth sample (alpha) is left out, so it keeps its value.
    const int colours = std::min(result.channels, 3);
    for (int y = 0; y < result.height; ++y) {
        unsigned char* pixel = result.row(y);
        for (int x = 0; x < result.width; ++x, pixel += result.channels) {
            // Integer scaling by 6/5 with a clamp: 200 becomes 240, while 220 gives 264 and is
            // clamped to 255.
            for (int c = 0; c < colours; ++c)
                pixel[c] = static_cast<unsigned char>(std::min(255, pixel[c] * 6 / 5));
        }
    }
    return result;
}

niTypes::niImage<unsigned char> niPressedPicture(const niTypes::niImage<unsigned char>& normal)
{
    if (normal.empty())
        return {};
    niTypes::niImage<unsigned char> result = niTightCopy(normal);
    // The last index along the shorter side. Below 2 means a side shorter than three pixels, and
    // then no plate is put under the picture.
    const int last = std::min(result.width, result.height) - 1;
    for (int y = 0; y < result.height; ++y) {
        unsigned char* pixel = result.row(y);
        for (int x = 0; x < result.width; ++x, pixel += result.channels) {
            const bool rim = x == 0 || y == 0 || x == result.width - 1 || y == result.height - 1;
            const bool corner = (x == 0 || x == result.width - 1) && (y == 0 || y == result.height - 1);
            // Pictures of one or two channels only have their first sample darkened, for example
            // 200 to 160.
            if (result.channels < 3) {
                pixel[0] = static_cast<unsigned char>(pixel[0] * 4 / 5);
                continue;
            }
            // Without alpha, border pixels turn white and inner ones take 90/255 of the plate
            // colour over the picture.
            if (result.channels == 3) {
                for (int c = 0; c < 3; ++c)
                    pixel[c] = rim ? 255 : blend(kPlateBlue[c], pixel[c], 90);
                continue;
            }
            // Under the picture: the plate, with a light rim and cut corners.
            const int plateAlpha = corner || last < 2 ? 0 : (rim ? kRimAlpha : kPlateAlpha);
            const int plate[3] = {rim ? 250 : kPlateBlue[0], rim ? 235 : kPlateBlue[1],
                                  rim ? 220 : kPlateBlue[2]};
            // Composites the picture over the plate. A transparent pixel under plate alpha 170
            // gets outAlpha 170 and exactly the plate colour. An opaque pixel keeps its colour and
            // alpha 255.
            const int alpha = pixel[3];
            const int outAlpha = alpha + plateAlpha * (255 - alpha) / 255;
            // When both alphas are zero, as at cut corners, the division is skipped and the colour
            // is kept.
            for (int c = 0; c < 3 && outAlpha > 0; ++c) {
                const int premultiplied = pixel[c] * alpha + plate[c] * plateAlpha * (255 - alpha) / 255;
                pixel[c] = static_cast<unsigned char>(std::min(255, premultiplied / outAlpha));
            }
            pixel[3] = static_cast<unsigned char>(outAlpha);
        }
    }
    return result;
}

niTypes::niImage<unsigned char> niDisabledPicture(const niTypes::niImage<unsigned char>& normal)
{
    if (normal.empty())
        return {};
    niTypes::niImage<unsigned char> result = niTightCopy(normal);
    const int colours = std::min(result.channels, 3);
    for (int y = 0; y < result.height; ++y) {
        unsigned char* pixel = result.row(y);
        // Example: (30, 80, 200) becomes (200, 200, 200).
        for (int x = 0; x < result.width; ++x, pixel += result.channels)
            std::fill(pixel, pixel + colours, *std::max_element(pixel, pixel + colours));
    }
    return result;
}

niTypes::niImage<unsigned char> niOverlaid(const niTypes::niImage<unsigned char>& base,
                                           const niTypes::niImage<unsigned char>& overlay)
{
    if (base.empty())
        return {};
    niTypes::niImage<unsigned char> result = niTightCopy(base);
    // Only the area both pictures cover is drawn, from their top-left corners.
    if (overlay.empty() || overlay.channels != 4 || base.channels < 3)
        return result;
    const int rows = std::min(result.height, overlay.height);
    const int columns = std::min(result.width, overlay.width);
    for (int y = 0; y < rows; ++y) {
        unsigned char* target = result.row(y);
        const unsigned char* source = overlay.row(y);
        for (int x = 0; x < columns; ++x, target += result.channels, source += 4) {
            const int alpha = source[3];
            if (alpha == 0)
                continue;
            for (int c = 0; c < 3; ++c)
                target[c] = blend(source[c], target[c], alpha);
            // Alpha becomes the larger of the two, so the overlay can only make a pixel more
            // opaque.
            if (result.channels == 4)
                target[3] = static_cast<unsigned char>(std::max<int>(target[3], alpha));
        }
    }
    return result;
}

} // namespace niControls
