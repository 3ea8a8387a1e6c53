#pragma once
// Class records without reflection. Every class that the runtime finds by itself (entity classes, entity
// systems, event and invoke handlers, the handler classes of other subsystems) is declared with one of the
// FORGE_ declaration macros. The macro gives the class its TypeInfo (full and short name, base, abstract
// flag, registration attributes declared and inherited, marker bits, a factory) and enters it into the class
// table from a static initialiser, so declaring a class and registering it are one step: there is no separate
// list to forget. Start-up hands the table to EventSystem::Add.
//
// Libraries that declare classes must be linked whole (forge_link), or the linker drops their registrars.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace forge {

struct TypeInfo;
class Entity;

// Root of every class that the class table can create. GetType answers the exact class of the object.
class TypedObject {
public:
    virtual ~TypedObject() = default;
    virtual const TypeInfo& GetType() const = 0;
};

// Base of the attributes by which the type registry files classes. A class may carry several of one kind.
class BaseAttribute {
public:
    virtual ~BaseAttribute() = default;
};

using AttributePtr = std::shared_ptr<const BaseAttribute>;
using AttributeList = std::vector<AttributePtr>;

template <typename... A>
AttributeList MakeAttributeList(A&&... attributes) {
    return AttributeList{std::make_shared<const std::decay_t<A>>(std::forward<A>(attributes))...};
}

// The list of a base that gives each of its classes the one attribute A, which holds no values: made once,
// for the thousands of classes that share it, and kept to the end as the class records are (see
// FORGE_TYPE_MEMBERS_).
template <typename A>
const AttributeList& SharedAttributeList() {
    static const AttributeList* const list = new AttributeList(MakeAttributeList(A()));
    return *list;
}

// Every full name is the game's namespace followed by the short class name.
inline constexpr const char* kTypeNamespace = "Forge.";

struct TypeInfo {
    std::string fullName;   // "Forge.PlayerInfoComponent": the key of the class table
    std::string shortName;  // "PlayerInfoComponent": used in messages
    std::type_index typeIndex = typeid(void);
    const TypeInfo* base = nullptr;  // the declared base when it is itself a declared class
    bool isAbstract = false;
    AttributeList declaredAttributes;    // declared on the class itself, in declaration order
    AttributeList attributes;            // declared ones, then those of the base classes
    uint32_t markers = 0;                // marker interfaces of entity classes (see runtime/entity/Markers.h)
    TypedObject* (*create)() = nullptr;  // parameterless construction; null for abstract classes
    // The same construction for entity classes, answering the entity itself: the game makes entities by
    // the thousand, and finding an Entity in a TypedObject takes a walk of the class tree.
    Entity* (*createEntity)() = nullptr;
    // The slot of an entity's components where a component of this class was last found. The entities
    // of one class mostly add their components in one order, so the next lookup of this class tries that
    // slot first. Only a guess: the slot answers when it holds this class. Read and written relaxed.
    mutable uint32_t componentSlot = 0;

    // True when this class is `other` or derives from it through declared classes.
    bool DerivesFrom(const TypeInfo& other) const;
    bool HasMarkers(uint32_t m) const { return (markers & m) == m; }

    // The attributes of exactly class A, declared and inherited (or only declared).
    template <typename A>
    std::vector<const A*> GetAttributes(bool inherited = true) const {
        std::vector<const A*> out;
        for (const AttributePtr& a : inherited ? attributes : declaredAttributes) {
            const BaseAttribute& attribute = *a;
            if (typeid(attribute) == typeid(A)) out.push_back(static_cast<const A*>(a.get()));
        }
        return out;
    }

    // A new instance made with the parameterless constructor; fails for a class that has none.
    std::unique_ptr<TypedObject> CreateInstance() const;
};

// The table of every declared class, keyed (and so ordered) by full name. Built on first use; two classes
// declared under one full name make it fail with a message naming the name.
using TypeTable = std::map<std::string, const TypeInfo*>;
const TypeTable& ClassTable();

// Enters a class into the table; used by the declaration macros only.
class TypeRegistrar {
public:
    explicit TypeRegistrar(const TypeInfo& (*typeInfo)()) noexcept;
};

namespace detail {

template <typename T>
TypedObject* CreateInstance() {
    return new T();
}

template <typename B>
const TypeInfo* DeclaredTypeOf() {
    if constexpr (requires { typename B::ForgeSelf; }) {
        if constexpr (std::is_same_v<typename B::ForgeSelf, B>) return &B::StaticType();
    }
    return nullptr;
}

inline const AttributeList& NoAttributes() {
    static const AttributeList* const none = new AttributeList();
    return *none;
}

// What a base contributes to a class's attributes: a declared class gives all of its own; a base template
// (the entity system bases) gives the ones it states in ForgeClassAttributes().
template <typename B>
const AttributeList& AttributesOf() {
    if constexpr (std::is_void_v<B>) {
        return NoAttributes();
    } else if constexpr (requires { B::ForgeClassAttributes(); }) {
        return B::ForgeClassAttributes();
    } else if (const TypeInfo* t = DeclaredTypeOf<B>()) {
        return t->attributes;
    } else {
        return NoAttributes();
    }
}

}  // namespace detail

// Builds the record of class T with base Base (void for a root).
template <typename T, typename Base>
TypeInfo MakeTypeInfo(const char* shortName, AttributeList declared, uint32_t markers,
                      bool abstract = false) {
    // The class casts (ClassCast, runtime/entity/Object.h) walk up `base`: it must be a base of the class.
    static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, T>,
                  "the declared base is not a base of the class");
    TypeInfo info;
    info.shortName = shortName;
    info.fullName = std::string(kTypeNamespace) + shortName;
    info.typeIndex = typeid(T);
    if constexpr (!std::is_void_v<Base>) info.base = detail::DeclaredTypeOf<Base>();
    info.isAbstract = abstract || std::is_abstract_v<T>;
    const AttributeList& inherited = detail::AttributesOf<Base>();
    info.attributes.reserve(declared.size() + inherited.size());
    info.attributes = declared;
    info.attributes.insert(info.attributes.end(), inherited.begin(), inherited.end());
    info.declaredAttributes = std::move(declared);
    info.markers = markers;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        if (!info.isAbstract) info.create = &detail::CreateInstance<T>;
    }
    return info;
}

}  // namespace forge

// The members every declared class gets. `MakeExpr` builds its TypeInfo (parenthesised, commas allowed).
// The record is made at the first call, out of line: StaticType is asked on every component look-up, and a
// function-local static in it made each call save and restore registers around its guard check. Records are
// made on the heap and never destroyed: a start makes some four thousand of them at once, and as statics of
// their own classes they lay scattered over the program's data (a start touched some fifty pages for them)
// and were torn down one by one at exit.
#define FORGE_TYPE_MEMBERS_(Name, MakeExpr)                                             \
public:                                                                                 \
    using ForgeSelf = Name;                                                             \
    static const ::forge::TypeInfo& StaticType() {                                      \
        const ::forge::TypeInfo* made = forgeTypeInfo_.load(std::memory_order_acquire); \
        return made ? *made : ForgeMakeTypeInfo_();                                     \
    }                                                                                   \
    const ::forge::TypeInfo& GetType() const override {                                 \
        return StaticType();                                                            \
    }                                                                                   \
                                                                                        \
private:                                                                                \
    inline static std::atomic<const ::forge::TypeInfo*> forgeTypeInfo_{nullptr};        \
    [[gnu::noinline, gnu::cold]] static const ::forge::TypeInfo& ForgeMakeTypeInfo_() { \
        static const ::forge::TypeInfo* const made = new ::forge::TypeInfo(MakeExpr);   \
        forgeTypeInfo_.store(made, std::memory_order_release);                          \
        return *made;                                                                   \
    }                                                                                   \
    inline static const ::forge::TypeRegistrar forgeTypeRegistrar_{&Name::StaticType};  \
                                                                                        \
public:

// Opens the declaration of a registered class with the given registration attributes (a parenthesised list,
// possibly empty: `(EventAttribute(SceneType::Client))`) and base class. The body follows; close it with
// `};`.
//     FORGE_CLASS(SomeHandler, (SomeAttribute(3)), SomeHandlerBase<Args>)
//         void Run(...) override { ... }
//     };
// A class that misses one of its base's operations (a misspelt override) fails here instead of being left
// out of the registry as abstract.
#define FORGE_CLASS(Name, Attributes, ...)                                          \
    class Name final : public __VA_ARGS__ {                                         \
        using ForgeBase = __VA_ARGS__;                                              \
        static void ForgeCheckConcrete_() {                                         \
            static_assert(!std::is_abstract_v<Name>,                                \
                          #Name " does not implement every operation of its base"); \
        }                                                                           \
        FORGE_TYPE_MEMBERS_(                                                        \
            Name, (::forge::MakeTypeInfo<Name, ForgeBase>(#Name, ::forge::MakeAttributeList Attributes, 0)))
