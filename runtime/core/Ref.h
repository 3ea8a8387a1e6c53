#pragma once
// Intrusive reference counting for the runtime's shared objects. Entities are held through Ref<T> by the maps
// of their parent, by the registry of live entities and by whatever game code keeps them; a disposed entity
// therefore stays readable (InstanceId 0, IsDisposed true) until the last holder lets go.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace forge {

class RefCounted {
public:
    RefCounted() = default;
    // A copy is a new object: it starts without holders.
    RefCounted(const RefCounted&) noexcept {}
    RefCounted& operator=(const RefCounted&) noexcept { return *this; }

    void AddRef() const noexcept { ++refCount_; }
    // Deletes the object when the last holder lets go. GCC's speculative devirtualisation guesses that the
    // object is a bare RefCounted and then warns that `this` (a base at an offset) is not what was allocated;
    // the virtual destructor makes the delete correct whatever the object's class.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
    void Release() const noexcept {
        if (--refCount_ == 0) delete this;
    }
#pragma GCC diagnostic pop
    uint32_t RefCount() const noexcept { return refCount_; }

protected:
    // Pure, so that the compiler never takes a bare RefCounted for the object being deleted.
    virtual ~RefCounted() = 0;

private:
    mutable uint32_t refCount_ = 0;
};

inline RefCounted::~RefCounted() {}

// A counted pointer to a RefCounted object. Converts to a plain pointer so that code can hand it to functions
// that only borrow the object; keep a Ref wherever the object must outlive the current call.
template <typename T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* p) noexcept : p_(p) {
        if (p_) p_->AddRef();
    }
    Ref(const Ref& o) noexcept : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) noexcept : Ref(o.get()) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : p_(o.detach()) {}
    ~Ref() {
        if (p_) p_->Release();
    }

    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    operator T*() const noexcept { return p_; }

    // Gives up this holder's count without releasing it; the caller takes it over.
    T* detach() noexcept { return std::exchange(p_, nullptr); }
    void reset() noexcept { Ref().swap(*this); }
    void swap(Ref& o) noexcept { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

template <typename T, typename U>
Ref<T> StaticRefCast(const Ref<U>& r) noexcept {
    return Ref<T>(static_cast<T*>(r.get()));
}

template <typename T, typename U>
Ref<T> DynamicRefCast(const Ref<U>& r) noexcept {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace forge

template <typename T>
struct std::hash<forge::Ref<T>> {
    size_t operator()(const forge::Ref<T>& r) const noexcept { return std::hash<T*>()(r.get()); }
};
