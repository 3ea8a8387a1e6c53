/*
 * Saves pictures as PNG and loads image files into tightly packed RGBA pixels. Saving runs in two
 * stages: the encoder writes through a set of SDL stream callbacks into a growing memory buffer,
 * and the finished bytes then go to disk in one call that reports its own failure. Loading
 * converts whatever format was decoded to RGBA and copies it row by row.
 */
#include "platform/sdl/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/services/files/FileStore.h"

namespace forge::sdl {
namespace {

// The encoder writes into memory: its own writes to a file go through a buffer whose failures it never
// looks at, so a full disk left a cut or empty picture behind a success.
struct PngBuffer {
    std::vector<uint8_t> bytes;
    // Where the next write lands; after a seek this can differ from the end of the bytes.
    size_t at = 0;
};

PngBuffer& BufferOf(SDL_RWops* rw) {
    return *static_cast<PngBuffer*>(rw->hidden.unknown.data1);
}

Sint64 SDLCALL PngBufferSize(SDL_RWops* rw) {
    return static_cast<Sint64>(BufferOf(rw).bytes.size());
}

Sint64 SDLCALL PngBufferSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    PngBuffer& b = BufferOf(rw);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(b.at)
                                                : static_cast<Sint64>(b.bytes.size());
    // Only positions before the start are refused: in a buffer of 100 bytes, -4 from the end gives
    // 96. A position past the end is accepted, and the next write fills the gap with zeros.
    if (offset < -base) return SDL_SetError("seek before the start of the picture");
    b.at = static_cast<size_t>(base + offset);
    return static_cast<Sint64>(b.at);
}

size_t SDLCALL PngBufferRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t SDLCALL PngBufferWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    PngBuffer& b = BufferOf(rw);
    const size_t n = size * count;
    // Grows only as far as needed, so a write after seeking back overwrites in place: 4 bytes at
    // position 10 of a 12-byte buffer make it 14 long.
    if (b.bytes.size() < b.at + n) b.bytes.resize(b.at + n);
    std::memcpy(b.bytes.data() + b.at, data, n);
    b.at += n;
    // The stream contract counts items, not bytes.
    return count;
}

// Nothing to release: the buffer belongs to SavePng's stack frame, which also frees the stream
// itself.
int SDLCALL PngBufferClose(SDL_RWops*) {
    return 0;
}

}  // namespace

bool SavePng(const Image& image, const std::string& path, std::string& error) {
    if (image.Empty()) {
        error = "no image to save";
        return false;
    }
    // The surface borrows the image's pixels without copying them, so the image must outlive it.
    // The const_cast is there because SDL takes a plain pointer; encoding only reads.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Pixel*>(image.pixels.data()), image.width, image.height, 32,
        image.width * static_cast<int>(sizeof(Pixel)), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    PngBuffer buffer;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    rw->size = PngBufferSize;
    rw->seek = PngBufferSeek;
    rw->read = PngBufferRead;
    rw->write = PngBufferWrite;
    rw->close = PngBufferClose;
    rw->hidden.unknown.data1 = &buffer;
    // The 0 tells the encoder not to close the stream, which is freed just below.
    const bool encoded = IMG_SavePNG_RW(surface, rw, 0) == 0;
    SDL_FreeRW(rw);
    SDL_FreeSurface(surface);
    if (!encoded) {
        error = std::string("cannot encode it as PNG: ") + IMG_GetError();
        return false;
    }
    // The path is first touched here, so a failed encode leaves a file already there as it was. An
    // empty string means the write succeeded.
    error = eng::WriteNamedFile(path, buffer.bytes);
    return error.empty();
}

Image LoadImageFile(const std::string& path, std::string& error) {
    Image image;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = "cannot read " + path + ": " + IMG_GetError();
        return image;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return image;
    }
    // The size is set only once decoding and conversion have both worked, so each failure above
    // returns an image that counts as empty.
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * rgba->h);
    SDL_LockSurface(rgba);
    // Rows are copied one at a time because the surface's pitch may be larger than the width times
    // 4 bytes, while the image has no padding.
    for (int row = 0; row < rgba->h; ++row) {
        std::memcpy(&image.pixels[static_cast<size_t>(row) * rgba->w],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(row) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * sizeof(Pixel));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace forge::sdl
