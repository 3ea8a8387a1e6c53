#pragma once
// One finished sprite load of an owner, remembered by a view that asks for the same sprite on every refresh
// (the lock signs, the table dots, the upgrade panel's button), so that the answer skips the container's
// look-up. It answers exactly as AddressableContainerComponentSystem::TryGetLoaded<eng::Sprite> would: the
// load it saw stays recorded under its key for as long as its handle is valid (the owner's release and the
// container's end both release it), and the container's instance id tells a later container apart. Anything
// else, a load still running included, goes to the container.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/assets/Asset.h"
#include "platform/engine/assets/AssetSystem.h"
#include "ui/assets/AddressableContainerComponent.h"

namespace forge {

class LoadedSpriteMemo {
public:
    bool TryGet(AddressableContainerComponent* assets, int64_t owner, const std::string& path,
                std::shared_ptr<eng::Sprite>& out) {
        if (!assets) return false;
        if (containerId_ != 0 && containerId_ == assets->InstanceId() && owner_ == owner && path_ == path &&
            handle_.IsValid()) {
            out = sprite_;
            return true;
        }
        if (!AddressableContainerComponentSystem::TryGetLoaded(assets, owner, path, out)) return false;
        if (const eng::AssetHandle* found = assets->handles.Find(HandleKey{owner, path})) {
            containerId_ = assets->InstanceId();
            owner_ = owner;
            path_ = path;
            handle_ = *found;
            sprite_ = out;
        }
        return true;
    }
    // Whether TryGet would still answer with `shown` (for an owner and path it answered before): the load it
    // saw is still held.
    bool StillGives(const std::shared_ptr<eng::Sprite>& shown) const {
        return containerId_ != 0 && sprite_ == shown && handle_.IsValid();
    }
    void Forget() { *this = LoadedSpriteMemo(); }

private:
    int64_t containerId_ = 0;
    int64_t owner_ = 0;
    std::string path_;
    eng::AssetHandle handle_;
    std::shared_ptr<eng::Sprite> sprite_;
};

}  // namespace forge
