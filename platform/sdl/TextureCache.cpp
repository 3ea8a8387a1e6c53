/*
 * Turns a path into a texture on first request and answers later requests from the map, failures
 * included, so a file that appears or changes afterwards goes unnoticed.
 */
#include "platform/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <system_error>

#include "platform/engine/log/EngineLog.h"

namespace forge::sdl {

// SDL_DestroyRenderer frees its textures too, so the cache must go before the renderer.
TextureCache::~TextureCache() {
    for (auto& [path, entry] : entries_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
}

const TextureCache::Entry& TextureCache::Get(const std::string& path) {
    auto found = entries_.find(path);
    if (found != entries_.end()) return found->second;
    Entry entry;
    std::error_code ec;
    if (!path.empty() && std::filesystem::is_regular_file(path, ec)) {
        entry.texture = IMG_LoadTexture(renderer_, path.c_str());
        if (entry.texture) {
            SDL_QueryTexture(entry.texture, nullptr, nullptr, &entry.width, &entry.height);
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        } else {
            eng::EngineLogWarning("cannot read image " + path + ": " + IMG_GetError());
        }
    }
    // Rehashing moves no map nodes, so references returned earlier survive this insertion.
    return entries_.emplace(path, entry).first->second;
}

}  // namespace forge::sdl
