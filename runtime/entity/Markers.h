#pragma once
// Marker interfaces of entity classes. An entity class derives from one marker for each kind of system it
// has; the system bases check the marker at compile time, and Entity tests the four below (as bits of its
// class record) before it calls the matching dispatch.

#include <cstdint>
#include <type_traits>

namespace forge {

// Also kept in the parent's saved set ("Children" or "C" of the save document).
struct ISerializeToEntity {};
// Its Destroy systems run at disposal.
struct IDestroy {};
// Its AddComponent systems run when a component is added to it.
struct IAddComponent {};
// Its GetComponent systems run when one of its components is looked up.
struct IGetComponent {};

template <typename... A>
struct IAwake {};
struct IDeserialize {};
struct IUpdate {};
struct ILateUpdate {};
struct ILoad {};

enum EntityMarker : uint32_t {
    kSerializeToEntityMarker = 1u << 0,
    kDestroyMarker = 1u << 1,
    kAddComponentMarker = 1u << 2,
    kGetComponentMarker = 1u << 3,
};

template <typename T>
constexpr uint32_t EntityMarkersOf() {
    return (std::is_base_of_v<ISerializeToEntity, T> ? kSerializeToEntityMarker : 0u) |
           (std::is_base_of_v<IDestroy, T> ? kDestroyMarker : 0u) |
           (std::is_base_of_v<IAddComponent, T> ? kAddComponentMarker : 0u) |
           (std::is_base_of_v<IGetComponent, T> ? kGetComponentMarker : 0u);
}

}  // namespace forge
