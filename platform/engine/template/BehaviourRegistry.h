#pragma once
// The one registry of behaviour types that templates can name. Each type registers a name, a factory and
// (optionally) a reader of its template fields, from a static initialiser in its own source file:
//
//     FORGE_REGISTER_BEHAVIOUR(Animator, "Animator", &ReadAnimator);
//
// Engine, interface and game behaviours all register here.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/core/Node.h"
#include "platform/engine/core/TypeNames.h"

namespace forge::eng {

class FieldReader;

class BehaviourRegistry {
public:
    struct TypeInfo {
        std::string name;
        std::type_index type;
        std::function<Behaviour*(Node&)> add;
        std::function<void(Behaviour&, FieldReader&)> read;  // empty: the type has no template fields
    };

    static BehaviourRegistry& Instance();

    // Throws std::logic_error when the name is taken.
    template <class T>
    void Register(std::string name, void (*read)(T&, FieldReader&) = nullptr);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    // Every registered type, sorted by name.
    std::vector<const TypeInfo*> All() const;
    // Attaches a new behaviour of the named type; throws std::invalid_argument for an unknown name.
    Behaviour* Add(Node& node, std::string_view name) const;

private:
    void Insert(TypeInfo info);
    std::map<std::string, TypeInfo, std::less<>> byName_;
};

template <class T>
void BehaviourRegistry::Register(std::string name, void (*read)(T&, FieldReader&)) {
    TypeInfo info{name, std::type_index(typeid(T)), [](Node& n) -> Behaviour* { return n.Add<T>(); }, nullptr};
    if (read) info.read = [read](Behaviour& b, FieldReader& f) { read(static_cast<T&>(b), f); };
    Insert(std::move(info));
    SetTypeName(typeid(T), std::move(name));
}

#define FORGE_BEHAVIOUR_CONCAT2(a, b) a##b
#define FORGE_BEHAVIOUR_CONCAT(a, b) FORGE_BEHAVIOUR_CONCAT2(a, b)
// Registers Type under Name with an optional reader `void Read(Type&, FieldReader&)`.
#define FORGE_REGISTER_BEHAVIOUR(Type, Name, ...)                                              \
    static const bool FORGE_BEHAVIOUR_CONCAT(forgeBehaviourRegistered_, __COUNTER__) =           \
        (::forge::eng::BehaviourRegistry::Instance().Register<Type>(Name __VA_OPT__(, ) __VA_ARGS__), true)

}  // namespace forge::eng
