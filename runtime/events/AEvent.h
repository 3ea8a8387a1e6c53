#pragma once
// The two kinds of handler that the event system finds by itself. An event handler reacts to one record
// type; any number of them serve one record, each on its own, and a failing one disturbs neither the
// publisher nor the others. An invoke handler is chosen by argument type and an integer kind; it runs at once
// and its failure reaches the caller of Invoke.
//
// Declaring a handler class registers it (there is no separate list to forget):
//
//     struct DiamondRefreshEvent {};
//     FORGE_EVENT(DiamondRefreshEventUIMainRefresh, SceneType::Client, DiamondRefreshEvent) {
//         ...;             // `scene` and the record `a`; may co_await
//         co_return;       // a handler that never waits still ends with co_return
//     }
//
// Records are plain value types, copied for every handler. A field that refers to an entity holds a Ref, so
// that a handler that waits still finds the entity readable (and checks IsDisposed after the wait).

#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "runtime/core/Exception.h"
#include "runtime/core/Log.h"
#include "runtime/core/Type.h"
#include "runtime/entity/SceneType.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class Scene;

// Marks an event handler class and the kind of scene whose events it receives (None: every scene).
class EventAttribute final : public BaseAttribute {
public:
    explicit EventAttribute(forge::SceneType sceneType) : SceneType(sceneType) {}
    const forge::SceneType SceneType;
};

// Marks an invoke handler class and its kind among the handlers of one argument record type.
class InvokeAttribute final : public BaseAttribute {
public:
    explicit InvokeAttribute(int32_t type = 0) : Type(type) {}
    const int32_t Type;
};

// How the registry sees an event handler: the record type it serves.
class IEvent : public TypedObject {
public:
    virtual const std::type_info& Type() const = 0;
};

// How the registry sees an invoke handler: the argument record type it serves.
class IInvoke : public TypedObject {
public:
    virtual const std::type_info& Type() const = 0;
};

// Carried by every handler base: a handler class that reaches the registry without its EventAttribute or
// InvokeAttribute is refused there, instead of never running.
class HandlerClassAttribute final : public BaseAttribute {};

namespace detail {

// Keeps a scene's memory while a handler that waits may still read it.
class SceneHold {
public:
    explicit SceneHold(Scene* scene);
    ~SceneHold();
    SceneHold(const SceneHold&) = delete;
    SceneHold& operator=(const SceneHold&) = delete;

private:
    Scene* scene_;
};

}  // namespace detail

// The base of every event handler class; A is the record type. The registry makes one instance per class,
// which serves every publication, so handler classes hold no fields.
template <typename A>
class AEvent : public IEvent {
    static_assert(std::is_class_v<A> && std::is_copy_constructible_v<A>,
                  "an event record is a copyable value type");

public:
    const std::type_info& Type() const final { return typeid(A); }

    // Runs this handler for one publication. The body runs at once up to its first pending wait; the task
    // completes (successfully) when the body has ended. A failure of the body, at once or after a wait, and
    // a body that returns no task, are logged with Log.Error and never reach the publisher.
    CoTask<> Handle(Scene* scene, A a);
    // Handle for a publication nobody waits for. Most handlers end without waiting: those need no task
    // or frame of their own, and only a handler still waiting when its body returns is followed to its end.
    void Dispatch(Scene* scene, A a);

    static const AttributeList& ForgeClassAttributes() {
        return SharedAttributeList<HandlerClassAttribute>();
    }

protected:
    AEvent() = default;
    // The handler's reaction; `a` is its own copy of the record.
    virtual CoTask<> Run(Scene* scene, A a) = 0;

private:
    // The rest of Handle for a handler that waits: the scene stays held until the body has ended.
    static CoTask<> Follow(Scene* scene, CoTask<> task);
};

template <typename A>
CoTask<> AEvent<A>::Handle(Scene* scene, A a) {
    detail::SceneHold hold(scene);
    try {
        CoTask<> task = Run(scene, std::move(a));
        if (!task) throw InvalidOperationException("event handler returned no task: " + GetType().shortName);
        co_await task;
    } catch (...) {
        // Only a failure of the logging itself leaves Handle (and fails its task).
        Log::Error(std::current_exception());
    }
}

template <typename A>
void AEvent<A>::Dispatch(Scene* scene, A a) {
    std::exception_ptr unlogged;
    {
        detail::SceneHold hold(scene);
        CoTask<> task;
        try {
            task = Run(scene, std::move(a));
            if (!task)
                throw InvalidOperationException("event handler returned no task: " + GetType().shortName);
            if (task.IsCompleted()) {
                task.GetResult();
                task = {};
            }
        } catch (...) {
            task = {};
            try {
                Log::Error(std::current_exception());
            } catch (...) {
                unlogged = std::current_exception();
            }
        }
        if (task) Follow(scene, std::move(task)).StartDetached();
    }
    if (unlogged) CoTaskBase::ExceptionHandler(unlogged);
}

template <typename A>
CoTask<> AEvent<A>::Follow(Scene* scene, CoTask<> task) {
    detail::SceneHold hold(scene);
    try {
        co_await task;
    } catch (...) {
        Log::Error(std::current_exception());
    }
}

// The base of invoke handlers; A is the argument record type. The handler runs inside Invoke and nothing
// catches its failure.
template <typename A>
class AInvokeHandler : public IInvoke {
    static_assert(std::is_class_v<A> && std::is_copy_constructible_v<A>,
                  "an invoke argument is a copyable value type");

public:
    const std::type_info& Type() const final { return typeid(A); }
    virtual void Handle(A a) = 0;

    static const AttributeList& ForgeClassAttributes() {
        return SharedAttributeList<HandlerClassAttribute>();
    }

protected:
    AInvokeHandler() = default;
};

}  // namespace forge

// The class of a handler, registered with its attribute; ends inside the body, where the macros below
// declare the one operation.
#define FORGE_HANDLER_HEAD_(Name, Attribute, Base)                                                           \
    class Name final : public Base {                                                                         \
        FORGE_TYPE_MEMBERS_(Name,                                                                            \
                            (::forge::MakeTypeInfo<Name, Base>(#Name, ::forge::MakeAttributeList(Attribute), \
                                                               0)))                                          \
    protected:

// FORGE_EVENT(Name, SceneType::Client, Record) { body with `scene` and the record `a` }: an event handler
// for the events of `Record` published on scenes of that kind (SceneType::None: every scene). The body is
// the handler's Run and returns its task: write it as a coroutine (ending with co_return).
#define FORGE_EVENT(Name, Scene_, Record)                                                        \
    FORGE_HANDLER_HEAD_(Name, ::forge::EventAttribute(::forge::Scene_), ::forge::AEvent<Record>) \
    ::forge::CoTask<> Run(::forge::Scene* scene, Record a) override;                             \
    }                                                                                            \
    ;                                                                                            \
    inline ::forge::CoTask<> Name::Run([[maybe_unused]] ::forge::Scene* scene, [[maybe_unused]] Record a)

// FORGE_INVOKE(Name, kind, Args) { body with the argument `a` }: the invoke handler of that kind for `Args`.
#define FORGE_INVOKE(Name, Kind, Args)                                                       \
    FORGE_HANDLER_HEAD_(Name, ::forge::InvokeAttribute(Kind), ::forge::AInvokeHandler<Args>) \
    void Handle(Args a) override;                                                            \
    }                                                                                        \
    ;                                                                                        \
    inline void Name::Handle([[maybe_unused]] Args a)
