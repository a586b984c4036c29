// The get-or-create accessor every service repeats: Instance, CreateInstance and the instance pointer.
#pragma once

#include "framework/cSingleton.h"

#include <new>

// A service derives as `class cLog : public cSingletonInstance<cLog>`. Its destructor clears the instance
// pointer, so an Instance call made later (from another service's destructor during the exit teardown) builds
// a fresh service, which the teardown destroys in its turn, instead of reaching freed memory.
template <class T> class cSingletonInstance : public cSingleton {
public:
    static T* Instance() { return instance_ ? instance_ : CreateInstance(); }

    // Builds a new service and makes it the instance; the singleton list owns it. Null when allocation fails,
    // so the next Instance call tries again.
    static T* CreateInstance() {
        instance_ = new (std::nothrow) T();
        return instance_;
    }

    static bool Exists() { return instance_ != nullptr; }

protected:
    cSingletonInstance() = default;
    ~cSingletonInstance() override {
        if (instance_ == this)
            instance_ = nullptr;
    }

private:
    static inline T* instance_ = nullptr;
};
