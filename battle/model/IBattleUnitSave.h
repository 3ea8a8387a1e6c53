#pragma once

namespace forge {

// The marker of the unit components that are saved with a barrack.
class IBattleUnitSave {
public:
    virtual ~IBattleUnitSave() = default;
};

}  // namespace forge
