#pragma once
// Timer handlers. A timer carries a kind (TimerInvokeType) and an argument object; when it fires, the timer
// service invokes the one handler class declared for that kind, on whichever service armed it:
//
//     FORGE_TIMER(SaveFileTimer, TimerInvokeType::SaveFile, SaveFileIOComponent) { ...self... }
//
// Run receives the argument as T, or null when the timer was armed with an object of another class. It runs
// inside the service's frame pass; what it throws leaves the pass and is logged by the frame loop.

#include <type_traits>

#include "runtime/events/AEvent.h"
#include "runtime/time/TimerAction.h"

namespace forge {

template <typename T>
class ATimer : public AInvokeHandler<TimerCallback> {
    static_assert(std::is_base_of_v<forge::Object, T>, "a timer's argument is a runtime object");

public:
    void Handle(TimerCallback a) final { Run(dynamic_cast<T*>(a.Args.get())); }

protected:
    virtual void Run(T* t) = 0;
};

}  // namespace forge

// FORGE_TIMER(Name, kind, T) { body with `self`, the timer's argument as a T or null }: the handler class of
// that timer kind.
#define FORGE_TIMER(Name, Kind, T)                                                \
    FORGE_HANDLER_HEAD_(Name, ::forge::InvokeAttribute(Kind), ::forge::ATimer<T>) \
    void Run(T* self) override;                                                   \
    }                                                                             \
    ;                                                                             \
    inline void Name::Run([[maybe_unused]] T* self)
