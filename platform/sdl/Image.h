#pragma once
// A frame or picture in memory, and PNG files through SDL2_image.

#include <cstdint>
#include <string>
#include <vector>

namespace forge::sdl {

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  // rows from the top, as in image files

    bool Empty() const { return width <= 0 || height <= 0; }
    // `row` counts from the top edge.
    const Pixel& At(int x, int row) const { return pixels[static_cast<size_t>(row) * width + x]; }
    // The pixel under a logical point (origin bottom-left, y up).
    const Pixel& AtLogical(int x, int y) const { return At(x, height - 1 - y); }
};

bool SavePng(const Image& image, const std::string& path, std::string& error);
// An empty image with `error` set when the file cannot be read.
Image LoadImageFile(const std::string& path, std::string& error);

}  // namespace forge::sdl
