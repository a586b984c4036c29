// The process-wide list of deletion observers. Objects are deleted on the main thread and, rarely, on the loader
// thread, so the list is guarded; an observer made or destroyed while others are told is handled by index.
#include "scene/core/cDeleteObserver.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Both are made once and never destroyed: singletons and static objects that observe deletions are destroyed at
// exit after function-local statics made before them, and must still find the list.
std::recursive_mutex& ListLock() {
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

std::vector<cDeleteObserver*>& Observers() {
    static std::vector<cDeleteObserver*>* observers = new std::vector<cDeleteObserver*>;
    return *observers;
}

} // namespace

cDeleteObserver::cDeleteObserver() {
    std::lock_guard<std::recursive_mutex> guard(ListLock());
    Observers().push_back(this);
}

cDeleteObserver::~cDeleteObserver() {
    std::lock_guard<std::recursive_mutex> guard(ListLock());
    std::vector<cDeleteObserver*>& observers = Observers();
    observers.erase(std::remove(observers.begin(), observers.end(), this), observers.end());
}

void cDeleteObserver::NotifyDeleted(cGameObject* object) {
    std::lock_guard<std::recursive_mutex> guard(ListLock());
    std::vector<cDeleteObserver*>& observers = Observers();
    for (size_t i = 0; i < observers.size(); ++i)
        observers[i]->OnObjectDeleted(object);
}
