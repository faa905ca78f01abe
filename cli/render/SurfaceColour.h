#pragma once

namespace Zantor::Render {

// The viewer's standard surface colour, red, green and blue.
inline constexpr int kSurfaceColour[3] = {24, 111, 173};

} // namespace Zantor::Render
