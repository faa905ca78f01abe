#pragma once

#include "image/niImage.h"

namespace Zantor::Render {

// Shrinks a blue-green-red-alpha picture by a whole factor: each target pixel is the mean of a
// factor x factor block, its colour weighted by alpha so that transparent pixels lend the edges
// no colour. The source's sides must be multiples of factor.
void shrinkPicture(const niTypes::niImage<unsigned char>& source, int factor,
                   niTypes::niImage<unsigned char>& target);

} // namespace Zantor::Render
