// The stb_image decoder, compiled once for the benchmark's comparison.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#include <stb_image.h>
