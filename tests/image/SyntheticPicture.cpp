/*
 * Builds a reproducible three-channel test picture and writes it as a binary PPM. Each pixel mixes
 * smooth sine and cosine shading, a dark disc with a two-pixel soft edge, diagonal bright bands
 * and small noise from a fixed-seed generator.
 */
#include "SyntheticPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

niTypes::niImage<unsigned char> syntheticPicture(int width, int height, int grain)
{
    // A row length of -1 packs the rows with no padding, so each row is width * 3 bytes.
    niTypes::niImage<unsigned char> picture(width, height, 3, -1);
    // The fixed seed makes every call with the same arguments yield the same picture.
    uint32_t random = 12345;
    const double sx = 6.0 / width;
    const double sy = 5.0 / height;
    for (int y = 0; y < height; ++y) {
        unsigned char* row = picture.row(y);
        for (int x = 0; x < width; ++x) {
            double value[3] = {110 + 70 * std::sin(x * sx + 0.5) * std::cos(y * sy),
                               120 + 60 * std::cos(x * sx * 0.7 - y * sy * 1.3),
                               130 + 80 * std::sin((x + y) * sx * 0.5 + 1.0)};
            // Edges in brightness, with a soft rim of two pixels as a lens gives them.
            const double dx = x - 0.35 * width;
            const double dy = y - 0.45 * height;
            // Positive inside a disc of radius sqrt(0.04 * width * height) centred at (0.35 width,
            // 0.45 height); for 100 x 100 the radius is 20 around (35, 45).
            const double rim = std::sqrt(0.04 * width * height) - std::sqrt(dx * dx + dy * dy);
            // rim / 2 + 0.5 climbs from 0 to 1 as rim goes from -1 to 1, so the darkening of 60
            // fades in over two pixels.
            const double shade = -60 * std::clamp(rim / 2 + 0.5, 0.0, 1.0);
            // The max(1, ...) keeps the divisors nonzero for pictures narrower than 7 or shorter
            // than 5 pixels.
            const double band = (x / std::max(1, width / 7) + y / std::max(1, height / 5)) % 9 == 4 ? 35 : 0;
            for (double& v : value) {
                v += shade + band;
            }
            random = random * 1664525u + 1013904223u;
            // With grain 2 this takes (random >> 8) % 5, giving 0..4, minus 2, so noise lies in
            // -2..2.
            const int noise = static_cast<int>((random >> 8) % (2 * grain + 1)) - grain;
            for (int c = 0; c < 3; ++c) {
                row[3 * x + c] =
                    static_cast<unsigned char>(std::clamp(static_cast<int>(value[c]) + noise, 0, 255));
            }
        }
    }
    return picture;
}

bool writePPM(const niTypes::niImage<unsigned char>& picture, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width << ' ' << picture.height << "\n255\n";
    for (int y = 0; y < picture.height; ++y) {
        const unsigned char* row = picture.row(y);
        for (int x = 0; x < picture.width; ++x) {
            // The picture is stored blue, green, red, so the bytes are reversed into the red,
            // green, blue order PPM expects.
            const char rgb[3] = {static_cast<char>(row[3 * x + 2]), static_cast<char>(row[3 * x + 1]),
                                 static_cast<char>(row[3 * x])};
            out.write(rgb, 3);
        }
    }
    // The stream's state turns a failed open or write into false.
    return static_cast<bool>(out);
}
