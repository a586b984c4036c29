// The process-wide singleton list and its exit teardown.
#include "framework/cSingleton.h"

#include <mutex>
#include <vector>

namespace {

// Never destroyed, so that services torn down late (and threads they own) can still reach it.
struct Registry {
    std::mutex mutex;
    std::vector<cSingleton*> list;
};

Registry& GetRegistry() {
    union Holder {
        Holder() : registry() {}
        ~Holder() {}
        Registry registry;
    };
    static Holder holder;
    return holder.registry;
}

// Made when the first service is, so it is destroyed at exit before any static object that existed earlier
// (the platform's hooks and locks) and before the process's other exit-time destructors of those objects.
struct ExitTeardown {
    ~ExitTeardown() { cSingleton::DestroyAll(); }
};

} // namespace

cSingleton::cSingleton() {
    static ExitTeardown teardown;
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    registry.list.push_back(this);
}

cSingleton::~cSingleton() = default;

void cSingleton::DestroyAll() {
    Registry& registry = GetRegistry();
    for (;;) {
        cSingleton* front;
        {
            std::lock_guard lock(registry.mutex);
            if (registry.list.empty())
                return;
            front = registry.list.front();
            registry.list.erase(registry.list.begin());
        }
        // The list owns every service; the lock is not held here because destructors may create services.
        delete front;
    }
}
