#pragma once
// Process-wide services. Each service class T derives from Singleton<T>, is added once to Game
// (Game::AddSingleton<T>()) and is reached as T::Instance() from then until quit. The small interfaces below
// let a singleton take part in the frame loop.

#include <string>
#include <typeinfo>

#include "runtime/core/Exception.h"
#include "runtime/core/TypeName.h"

namespace forge {

class ISingleton {
public:
    virtual ~ISingleton() = default;
    virtual void Register() = 0;
    virtual void Destroy() = 0;
    virtual bool IsDisposed() = 0;
    virtual void Dispose() = 0;
};

class ISingletonAwake {
public:
    virtual ~ISingletonAwake() = default;
    // Called once when the singleton is added; Instance() already answers with it.
    virtual void Awake() = 0;
};

class ISingletonUpdate {
public:
    virtual ~ISingletonUpdate() = default;
    virtual void Update() = 0;
};

class ISingletonLateUpdate {
public:
    virtual ~ISingletonLateUpdate() = default;
    virtual void LateUpdate() = 0;
};

class ISingletonFocus {
public:
    virtual ~ISingletonFocus() = default;
    // True when the application gains focus.
    virtual void Focus(bool hasFocus) = 0;
};

class ISingletonPause {
public:
    virtual ~ISingletonPause() = default;
    // True when the application is paused.
    virtual void Pause(bool paused) = 0;
};

template <typename T>
class Singleton : public ISingleton {
public:
    // The registered object of class T, or null before it is added and after quit. Game owns it.
    static T* Instance() { return instance_; }

    void Register() final {
        if (instance_) throw Exception("singleton register twice! " + ShortTypeName(typeid(T)));
        instance_ = static_cast<T*>(this);
    }

    void Destroy() final {
        if (isDisposed_) return;
        isDisposed_ = true;
        if (instance_) instance_->Dispose();
        instance_ = nullptr;
    }

    bool IsDisposed() final { return isDisposed_; }

    // What a service releases at quit; called once, by Destroy.
    void Dispose() override {}

private:
    bool isDisposed_ = false;
    inline static T* instance_ = nullptr;
};

}  // namespace forge
