#pragma once
// The kind of a scene; event handlers are filtered by it.

#include <cstdint>
#include <string>

namespace forge {

enum class SceneType : int32_t {
    None = -1,  // as a handler filter: every scene
    Process = 0,
    Client = 31,
    Current = 34,
};

// The kind's name ("Client"), or its number when it has none.
std::string SceneTypeName(SceneType type);

}  // namespace forge
