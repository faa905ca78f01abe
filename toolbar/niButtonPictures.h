#pragma once

#include "image/niImage.h"

namespace niControls {

// Pictures of a button derived from its normal one (blue-green-red(-alpha) order; alpha is
// kept unless said otherwise). Empty pictures give empty pictures.

// Brightened by 1.2.
niTypes::niImage<unsigned char> niHoverPicture(const niTypes::niImage<unsigned char>& normal);
// Set on a translucent blue plate with a light rim, so that it reads as pressed on light and
// dark backgrounds alike; a picture without alpha is tinted towards that blue instead.
niTypes::niImage<unsigned char> niPressedPicture(const niTypes::niImage<unsigned char>& normal);
// Each pixel's colour samples all set to the largest of them: a grey by value.
niTypes::niImage<unsigned char> niDisabledPicture(const niTypes::niImage<unsigned char>& normal);
// base with overlay drawn over it where the overlay's alpha is not zero; the overlay's
// top-left corner on base's, both of the same channel count, else base unchanged.
niTypes::niImage<unsigned char> niOverlaid(const niTypes::niImage<unsigned char>& base,
                                           const niTypes::niImage<unsigned char>& overlay);

} // namespace niControls
