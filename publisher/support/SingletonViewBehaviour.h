#pragma once
// The base of the kit's view objects that exist once in a scene. `Instance` finds the one in the world, or
// makes a node named after the type with it. A second copy that wakes removes itself and its node, with a
// warning, so the first stays.

#include <string>
#include <typeinfo>

#include "platform/engine/core/Node.h"
#include "platform/engine/core/TypeNames.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/EngineLog.h"

namespace forge::kit {

template <class T>
class SingletonViewBehaviour : public eng::Behaviour {
public:
    static T* Instance() {
        if (T* known = instance_.Get()) return known;
        eng::World& world = eng::World::Current();
        for (eng::Node* root : world.Roots()) {
            if (T* found = root->GetInChildren<T>(true)) {
                instance_ = found;
                return found;
            }
        }
        // Adding wakes it, and its Awake asks for the instance: the search above then finds it.
        T* made = world.CreateNode(TypeShortName())->template Add<T>();
        instance_ = made;
        return made;
    }

    // The class name without its namespace ("QZCoDelegator").
    static std::string TypeShortName() {
        std::string name = eng::TypeNameOf(typeid(T));
        const size_t colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }

protected:
    void Awake() override {
        if (Instance() == static_cast<const eng::Behaviour*>(this)) return;
        GetNode().GetWorld().Destroy(&GetNode());
        eng::EngineLogWarning("has instance destory " + TypeShortName());
    }
    // Whether the start-up check kept this copy (a removed copy must not go on with its own Awake).
    bool IsTheInstance() const { return instance_.Get() == static_cast<const eng::Behaviour*>(this); }

private:
    static inline eng::Ref<T> instance_;
};

}  // namespace forge::kit
