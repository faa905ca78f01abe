#pragma once

#include "image/niImage.h"

#include <string>

// A deterministic photo-like blue-green-red picture: smooth colour shading, a disc and
// bands with sharp brightness edges, and brightness grain of about +-grain levels.
niTypes::niImage<unsigned char> syntheticPicture(int width, int height, int grain = 2);

// The picture as a binary PPM (red-green-blue), the input format of cjpeg.
bool writePPM(const niTypes::niImage<unsigned char>& picture, const std::string& path);
