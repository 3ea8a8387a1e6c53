#pragma once
// Entity systems: the small stateless classes that hold the behaviour of entity classes at the points of
// their life. A system is declared with one of the macros at the end of this file, which writes the class,
// registers it and opens the body of its one operation; `self` is the entity:
//
//     FORGE_AWAKE_SYSTEM(WalletAwakeSystem, Wallet, int64_t start) { self->money = start; }
//     FORGE_DESTROY_SYSTEM(WalletDestroySystem, Wallet) { self->money = 0; }
//
// The type registry makes one instance of each system class, which serves every entity of its class.
// Awake systems are found by their argument types as the caller states them: an awake with an int runs
// only the awake systems for one int. Awake arguments are taken by value.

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

#define FORGE_SYSTEM_INTERFACE_(Name, ...)           \
    class Name : public ISystemType {                \
    public:                                          \
        virtual void Run(Entity* o __VA_ARGS__) = 0; \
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
    if constexpr (requires { typename T::ForgeSelf; }) {
        return std::is_same_v<typename T::ForgeSelf, T>;
    } else {
        return false;
    }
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
    static const AttributeList& ForgeClassAttributes() {
        return SharedAttributeList<ObjectSystemAttribute>();
    }
};

}  // namespace detail

template <typename T, typename... A>
class AwakeSystem : public detail::SystemBase<T, IAwakeSystem<A...>, InstanceQueueIndex::None> {
    static_assert(std::is_base_of_v<IAwake<A...>, T>,
                  "the entity class lacks the IAwake marker of these arguments");

public:
    void Run(Entity* o, A... a) final { Awake(static_cast<T*>(o), std::move(a)...); }

protected:
    virtual void Awake(T* self, A... a) = 0;
};

#define FORGE_SYSTEM_BASE_(Name, Interface, Queue, Marker, Method)                                    \
    template <typename T>                                                                             \
    class Name : public detail::SystemBase<T, Interface, InstanceQueueIndex::Queue> {                 \
        static_assert(std::is_base_of_v<Marker, T>, "the entity class lacks the " #Marker " marker"); \
                                                                                                      \
    public:                                                                                           \
        void Run(Entity* o) final { Method(static_cast<T*>(o)); }                                     \
                                                                                                      \
    protected:                                                                                        \
        virtual void Method(T* self) = 0;                                                             \
    };

FORGE_SYSTEM_BASE_(DestroySystem, IDestroySystem, None, IDestroy, Destroy)
FORGE_SYSTEM_BASE_(DeserializeSystem, IDeserializeSystem, None, IDeserialize, Deserialize)
FORGE_SYSTEM_BASE_(UpdateSystem, IUpdateSystem, Update, IUpdate, Update)
FORGE_SYSTEM_BASE_(LateUpdateSystem, ILateUpdateSystem, LateUpdate, ILateUpdate, LateUpdate)
FORGE_SYSTEM_BASE_(LoadSystem, ILoadSystem, Load, ILoad, Load)
#undef FORGE_SYSTEM_BASE_

// The bases whose operation also gets the component added to or found on the parent.
#define FORGE_PARENT_SYSTEM_BASE_(Name, Interface, Marker, Method)                                    \
    template <typename T>                                                                             \
    class Name : public detail::SystemBase<T, Interface, InstanceQueueIndex::None> {                  \
        static_assert(std::is_base_of_v<Marker, T>, "the entity class lacks the " #Marker " marker"); \
                                                                                                      \
    public:                                                                                           \
        void Run(Entity* o, Entity* component) final { Method(static_cast<T*>(o), component); }       \
                                                                                                      \
    protected:                                                                                        \
        virtual void Method(T* self, Entity* component) = 0;                                          \
    };

FORGE_PARENT_SYSTEM_BASE_(AddComponentSystem, IAddComponentSystem, IAddComponent, AddComponent)
FORGE_PARENT_SYSTEM_BASE_(GetComponentSystem, IGetComponentSystem, IGetComponent, GetComponent)
#undef FORGE_PARENT_SYSTEM_BASE_

namespace detail {
template <typename T, typename Signature>
struct AwakeSystemOf;
template <typename T, typename... A>
struct AwakeSystemOf<T, void(A...)> {
    static_assert((!std::is_reference_v<A> && ...), "awake arguments are taken by value");
    using type = AwakeSystem<T, A...>;
};
}  // namespace detail

// The awake system base for the parameters of a function type: AwakeSystemFor<T, void(int64_t start)>.
template <typename T, typename Signature>
using AwakeSystemFor = typename detail::AwakeSystemOf<T, Signature>::type;

}  // namespace forge

// The class of a system, registered; ends inside the body, where the macros below declare the operation.
#define FORGE_SYSTEM_HEAD_(Name, Base)                                                                     \
    class Name final : public Base {                                                                       \
        FORGE_TYPE_MEMBERS_(Name, (::forge::MakeTypeInfo<Name, Base>(#Name, ::forge::AttributeList{}, 0))) \
    protected:

#define FORGE_ONE_ARG_SYSTEM_(Kind, Method, Name, T) \
    FORGE_SYSTEM_HEAD_(Name, ::forge::Kind<T>)       \
    void Method(T* self) override;                   \
    }                                                \
    ;                                                \
    inline void Name::Method([[maybe_unused]] T* self)

// FORGE_AWAKE_SYSTEM(Name, EntityClass, parameters...) { body }: the awake system for those arguments.
#define FORGE_AWAKE_SYSTEM(Name, T, ...)                                    \
    using Name##ForgeBase_ = ::forge::AwakeSystemFor<T, void(__VA_ARGS__)>; \
    FORGE_SYSTEM_HEAD_(Name, Name##ForgeBase_)                              \
    void Awake(T* self __VA_OPT__(, ) __VA_ARGS__) override;                \
    }                                                                       \
    ;                                                                       \
    inline void Name::Awake([[maybe_unused]] T* self __VA_OPT__(, ) __VA_ARGS__)

// The general form: opens a registered system class deriving from `Base...`, whose body follows and is
// closed with `};`. The one-operation macros above and below read better and format with clang-format.
#define FORGE_SYSTEM(Name, ...) FORGE_CLASS(Name, (), __VA_ARGS__)

#define FORGE_DESTROY_SYSTEM(Name, T) FORGE_ONE_ARG_SYSTEM_(DestroySystem, Destroy, Name, T)
#define FORGE_DESERIALIZE_SYSTEM(Name, T) FORGE_ONE_ARG_SYSTEM_(DeserializeSystem, Deserialize, Name, T)
#define FORGE_UPDATE_SYSTEM(Name, T) FORGE_ONE_ARG_SYSTEM_(UpdateSystem, Update, Name, T)
#define FORGE_LATE_UPDATE_SYSTEM(Name, T) FORGE_ONE_ARG_SYSTEM_(LateUpdateSystem, LateUpdate, Name, T)
#define FORGE_LOAD_SYSTEM(Name, T) FORGE_ONE_ARG_SYSTEM_(LoadSystem, Load, Name, T)

// FORGE_ADD_COMPONENT_SYSTEM(Name, ParentClass) { body with `self` and the new `component` }.
#define FORGE_ADD_COMPONENT_SYSTEM(Name, T)                          \
    FORGE_SYSTEM_HEAD_(Name, ::forge::AddComponentSystem<T>)         \
    void AddComponent(T* self, ::forge::Entity* component) override; \
    }                                                                \
    ;                                                                \
    inline void Name::AddComponent([[maybe_unused]] T* self, [[maybe_unused]] ::forge::Entity* component)

// FORGE_GET_COMPONENT_SYSTEM(Name, ParentClass) { body with `self` and the found `component` }.
#define FORGE_GET_COMPONENT_SYSTEM(Name, T)                          \
    FORGE_SYSTEM_HEAD_(Name, ::forge::GetComponentSystem<T>)         \
    void GetComponent(T* self, ::forge::Entity* component) override; \
    }                                                                \
    ;                                                                \
    inline void Name::GetComponent([[maybe_unused]] T* self, [[maybe_unused]] ::forge::Entity* component)
