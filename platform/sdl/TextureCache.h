#pragma once
// Image files loaded once and kept by path. A file that is missing or unreadable is remembered too, so a
// placeholder costs no disk access after its first frame.

#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace forge::sdl {

class TextureCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;  // null: the file could not be loaded
        int width = 0;
        int height = 0;
    };

    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of `path`, loaded on first use. A missing file is silent (programmer art is expected); an
    // existing file that cannot be read is logged once as a warning.
    // The entry stays valid until the cache is destroyed.
    const Entry& Get(const std::string& path);

private:
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace forge::sdl
