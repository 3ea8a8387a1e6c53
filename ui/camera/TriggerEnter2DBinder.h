#pragma once
// Forwards 2D trigger entries of one layer to a callback: a weapon rack learns that an item on the belt
// ("运输传送带的物体") has reached it.

#include <functional>
#include <string>

#include "platform/engine/core/Node.h"
#include "platform/engine/physics/Collider2D.h"

namespace forge {

class TriggerEnter2DBinder final : public eng::Behaviour {
public:
    std::string TargetLayerName;
    // Called with the entering collider when its object is on TargetLayerName.
    std::function<void(eng::Collider2D&)> TriggerEnterAction;

    void OnTriggerEnter2D(eng::Collider2D& other) override;
};

}  // namespace forge
