/*
 * Reads, for each target pixel, its factor x factor block of source pixels, so every source pixel
 * is read once and any leftover edge rows or columns are dropped.
 */
#include "cli/render/PictureShrink.h"

namespace Zantor::Render {

void shrinkPicture(const niTypes::niImage<unsigned char>& source, int factor,
                   niTypes::niImage<unsigned char>& target)
{
    const int width = source.width / factor;
    const int height = source.height / factor;
    target.create(width, height, 4, 4 * width);
    for (int y = 0; y < height; ++y) {
        unsigned char* out = target.row(y);
        for (int x = 0; x < width; ++x, out += 4) {
            unsigned colour[3] = {0, 0, 0};
            unsigned alpha = 0;
            for (int dy = 0; dy < factor; ++dy) {
                const unsigned char* in = source.row(y * factor + dy) + 4 * x * factor;
                for (int dx = 0; dx < factor; ++dx, in += 4) {
                    for (int c = 0; c < 3; ++c)
                        colour[c] += in[c] * in[3];
                    alpha += in[3];
                }
            }
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<unsigned char>(alpha ? (colour[c] + alpha / 2) / alpha : 0);
            const unsigned blocks = static_cast<unsigned>(factor * factor);
            out[3] = static_cast<unsigned char>((alpha + blocks / 2) / blocks);
        }
    }
}

} // namespace Zantor::Render
