#pragma once

#include <array>

// Reads one pixel of the current viewport's colour buffer as red, green, blue; rows are
// counted from the top.
std::array<int, 3> pixelAt(int x, int yFromTop);

// Maps GL coordinates straight to the viewport: identity projection and model-view.
void resetMatrices();

// The number of pixels of the current viewport whose red, green and blue pass test.
int countPixels(bool (*test)(int red, int green, int blue));
