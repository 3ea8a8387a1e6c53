#pragma once
// Whether a save read back from its file can be started from. A file that decodes can still hold what no
// game writes (a table level of 0, an item id with no row, no first world, money that is not a number) and
// what the start-up, the worlds, lines and tables would stumble over once attached. Such a save is judged
// unusable before anything of it is attached or written, exactly as a file that does not decode.
//
//     Ref<Save> save = ...;                                  // decoded, attached to nothing yet
//     if (std::string why = SaveCheck::Problem(*save, scene); !why.empty()) ...   // use the backup

#include <string>

#include "game/save/SaveComponent.h"

namespace forge {

class Scene;

class SaveCheck {
public:
    // Empty when the save can be started from on `scene` with the loaded tables; otherwise why not, as one
    // clause naming the entity and the field ("forging table 102 has level 0, outside 1..200"). The scene
    // (may be null) is the client scene it is to be attached to: a saved component of a class the scene
    // already has could not be attached.
    static std::string Problem(Save& save, Scene* scene);
};

}  // namespace forge
