#pragma once
// Entity systems: the small stateless classes that hold the behaviour of entity classes at the points of
// their life. A system class derives from one of the bases below and is declared with FORGE_SYSTEM, which
// also registers it; the type registry makes one instance that serves every entity of its class.
//
//     FORGE_SYSTEM(WalletAwakeSystem, AwakeSystem<Wallet, int64_t>)
//         void Awake(Wallet* self, int64_t start) override { self->money = start; }
//     };
//
// Awake systems are found by their argument types as the caller states them: an awake with an int runs
// only the awake systems for one int.

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "runtime/core/Type.h"
#include "runtime/entity/Markers.h"

namespace forge {

class Entity;

enum class InstanceQueueIndex : int32_t {
    None = -1,
    Update = 0,
    LateUpdate = 1,
    Load = 2,
    Max = 3,
};

// Marks entity system classes; carried by every system base, so every system class inherits it.
class ObjectSystemAttribute final : public BaseAttribute {};

class ISystemType : public TypedObject {
public:
    // The entity class the system serves.
    virtual const TypeInfo& Type() const = 0;
    // The system kind: the system interface it implements (with the argument types for awake systems).
    virtual std::type_index SystemType() const = 0;
    virtual InstanceQueueIndex GetInstanceQueueIndex() const = 0;
};

template <typename... A>
class IAwakeSystem : public ISystemType {
public:
    virtual void Run(Entity* o, A... a) = 0;
};

#define FORGE_SYSTEM_INTERFACE_(Name, ...)                \
    class Name : public ISystemType {                     \
    public:                                               \
        virtual void Run(Entity* o __VA_ARGS__) = 0;      \
    };

FORGE_SYSTEM_INTERFACE_(IDestroySystem)
FORGE_SYSTEM_INTERFACE_(IDeserializeSystem)
FORGE_SYSTEM_INTERFACE_(IUpdateSystem)
FORGE_SYSTEM_INTERFACE_(ILateUpdateSystem)
FORGE_SYSTEM_INTERFACE_(ILoadSystem)
FORGE_SYSTEM_INTERFACE_(IAddComponentSystem, , Entity* component)
FORGE_SYSTEM_INTERFACE_(IGetComponentSystem, , Entity* component)
#undef FORGE_SYSTEM_INTERFACE_

namespace detail {

template <typename T>
constexpr bool IsDeclaredEntity() {
    return requires { typename T::ForgeSelf; } && std::is_same_v<typename T::ForgeSelf, T>;
}

// What every system base shares: the entity class, the kind, the queue and the inherited attribute.
template <typename T, typename Interface, InstanceQueueIndex Queue>
class SystemBase : public Interface {
    static_assert(std::is_base_of_v<Entity, T>, "a system serves an entity class");
    static_assert(IsDeclaredEntity<T>(), "the entity class must be declared with FORGE_ENTITY");

public:
    const TypeInfo& Type() const final { return T::StaticType(); }
    std::type_index SystemType() const final { return typeid(Interface); }
    InstanceQueueIndex GetInstanceQueueIndex() const final { return Queue; }
    static AttributeList ForgeClassAttributes() { return MakeAttributeList(ObjectSystemAttribute()); }
};

}  // namespace detail

template <typename T, typename... A>
class AwakeSystem : public detail::SystemBase<T, IAwakeSystem<A...>, InstanceQueueIndex::None> {
    static_assert(std::is_base_of_v<IAwake<A...>, T>, "the entity class lacks the IAwake marker of these arguments");

public:
    void Run(Entity* o, A... a) final { Awake(static_cast<T*>(o), std::move(a)...); }

protected:
    virtual void Awake(T* self, A... a) = 0;
};

#define FORGE_SYSTEM_BASE_(Name, Interface, Queue, Marker, Method)                                          \
    template <typename T>                                                                                    \
    class Name : public detail::SystemBase<T, Interface, InstanceQueueIndex::Queue> {                       \
        static_assert(std::is_base_of_v<Marker, T>, "the entity class lacks the " #Marker " marker");        \
                                                                                                             \
    public:                                                                                                  \
        void Run(Entity* o) final { Method(static_cast<T*>(o)); }                                            \
                                                                                                             \
    protected:                                                                                               \
        virtual void Method(T* self) = 0;                                                                    \
    };

FORGE_SYSTEM_BASE_(DestroySystem, IDestroySystem, None, IDestroy, Destroy)
FORGE_SYSTEM_BASE_(DeserializeSystem, IDeserializeSystem, None, IDeserialize, Deserialize)
FORGE_SYSTEM_BASE_(UpdateSystem, IUpdateSystem, Update, IUpdate, Update)
FORGE_SYSTEM_BASE_(LateUpdateSystem, ILateUpdateSystem, LateUpdate, ILateUpdate, LateUpdate)
FORGE_SYSTEM_BASE_(LoadSystem, ILoadSystem, Load, ILoad, Load)
#undef FORGE_SYSTEM_BASE_

template <typename T>
class AddComponentSystem : public detail::SystemBase<T, IAddComponentSystem, InstanceQueueIndex::None> {
    static_assert(std::is_base_of_v<IAddComponent, T>, "the entity class lacks the IAddComponent marker");

public:
    void Run(Entity* o, Entity* component) final { AddComponent(static_cast<T*>(o), component); }

protected:
    virtual void AddComponent(T* self, Entity* component) = 0;
};

template <typename T>
class GetComponentSystem : public detail::SystemBase<T, IGetComponentSystem, InstanceQueueIndex::None> {
    static_assert(std::is_base_of_v<IGetComponent, T>, "the entity class lacks the IGetComponent marker");

public:
    void Run(Entity* o, Entity* component) final { GetComponent(static_cast<T*>(o), component); }

protected:
    virtual void GetComponent(T* self, Entity* component) = 0;
};

}  // namespace forge

// Declares and registers an entity system class; the body follows and is closed with `};`.
#define FORGE_SYSTEM(Name, ...) FORGE_CLASS(Name, (), __VA_ARGS__)
