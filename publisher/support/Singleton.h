#pragma once
// The base of the kit's plain managers: one instance for the process, made on first use with the type's
// parameterless constructor. Not guarded: first touch it on the main thread.

#include <memory>

namespace forge::kit {

// What every plain manager of the kit is.
class QZObject {
protected:
    QZObject() = default;
    ~QZObject() = default;
};

template <class T>
class Singleton : public QZObject {
public:
    static T& Instance() {
        if (!instance) instance.reset(new T());
        return *instance;
    }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() = default;
    virtual ~Singleton() = default;

private:
    friend std::default_delete<T>;
    static inline std::unique_ptr<T> instance;
};

}  // namespace forge::kit
