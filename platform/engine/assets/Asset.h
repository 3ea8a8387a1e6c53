#pragma once
// Loaded assets. Every asset is named by its address (the string the game loads it by); the catalogue
// says which file holds it. Assets are shared: whoever holds the pointer keeps it in memory, and the asset
// system drops its own copy once no handle uses the address.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/template/Json.h"

namespace forge::eng {

enum class AssetKind { Template, Scene, Sprite, Audio, Text, Data };

class Asset {
public:
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    // The address it was loaded by.
    const std::string& Name() const { return name_; }
    AssetKind Kind() const { return kind_; }
    int32_t GetInstanceID() const { return instanceId_; }

protected:
    Asset(std::string name, AssetKind kind) : name_(std::move(name)), kind_(kind), instanceId_(NewInstanceId()) {}

private:
    std::string name_;
    AssetKind kind_;
    int32_t instanceId_;
};

// A picture, possibly cut from an atlas. Sizes are in pixels; without an image file the sprite is drawn
// as a placeholder of its size.
class Sprite final : public Asset {
public:
    struct Def {
        std::string file;           // empty: no image, a placeholder
        Rect rect{0, 0, 100, 100};  // the sprite's rectangle in its texture
        Vec2 textureSize{100, 100};
        Vec2 pivot{0.5f, 0.5f};
        float pixelsPerUnit = 100.0f;
    };
    Sprite(std::string name, Def def) : Asset(std::move(name), AssetKind::Sprite), def_(std::move(def)) {}
    const std::string& File() const { return def_.file; }
    const Rect& TextureRect() const { return def_.rect; }
    Vec2 TextureSize() const { return def_.textureSize; }
    Vec2 Size() const { return {def_.rect.width, def_.rect.height}; }
    Vec2 Pivot() const { return def_.pivot; }
    float PixelsPerUnit() const { return def_.pixelsPerUnit; }

private:
    Def def_;
};

class AudioClip final : public Asset {
public:
    AudioClip(std::string name, std::string file, float lengthSeconds)
        : Asset(std::move(name), AssetKind::Audio), file_(std::move(file)), length_(lengthSeconds) {}
    const std::string& File() const { return file_; }
    float Length() const { return length_; }  // seconds

private:
    std::string file_;
    float length_;
};

// The bytes of a file, unparsed (the configuration tables, for example).
class TextAsset final : public Asset {
public:
    TextAsset(std::string name, std::string bytes) : Asset(std::move(name), AssetKind::Text), bytes_(std::move(bytes)) {}
    const std::string& Bytes() const { return bytes_; }
    std::string_view Text() const { return bytes_; }

private:
    std::string bytes_;
};

// A settings object stored as JSON (camera pan settings, for example); its users read the fields.
class DataAsset final : public Asset {
public:
    DataAsset(std::string name, Json data);
    ~DataAsset() override;
    const Json& Data() const { return *data_; }

private:
    std::unique_ptr<const Json> data_;
};

}  // namespace forge::eng
