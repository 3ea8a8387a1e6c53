/*
 * Holds the behaviour types in a map sorted by name, filled through Insert and searched by name or
 * by C++ type. Add uses the stored factory to attach a behaviour to a node.
 */
#include "platform/engine/template/BehaviourRegistry.h"

#include <stdexcept>

namespace forge::eng {

BehaviourRegistry& BehaviourRegistry::Instance() {
    // Built on first call, because registrations run from static initialisers in several source
    // files, whose relative order is not fixed.
    static BehaviourRegistry registry;
    return registry;
}

void BehaviourRegistry::Insert(TypeInfo info) {
    if (byName_.contains(info.name)) throw std::logic_error("behaviour type registered twice: " + info.name);
    // The key needs its own copy, since info is moved into the same entry.
    std::string key = info.name;
    byName_.emplace(std::move(key), std::move(info));
}

const BehaviourRegistry::TypeInfo* BehaviourRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

const BehaviourRegistry::TypeInfo* BehaviourRegistry::Find(std::type_index type) const {
    // A linear scan; a type registered under two names yields the alphabetically first.
    for (const auto& [name, info] : byName_)
        if (info.type == type) return &info;
    return nullptr;
}

std::vector<const BehaviourRegistry::TypeInfo*> BehaviourRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : byName_) out.push_back(&info);
    return out;
}

Behaviour* BehaviourRegistry::Add(Node& node, std::string_view name) const {
    const TypeInfo* info = Find(name);
    if (!info) throw std::invalid_argument("unknown behaviour type: " + std::string(name));
    return info->add(node);
}

}  // namespace forge::eng
