// The device-object list. Objects register on whatever thread creates them (the loader thread too), so the list
// is locked; the lock is held through a reset's walk, which makes a destruction on another thread wait for it.
#include "graphics/directx/cDirectXDeviceObject.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct DeviceObjectList {
    std::recursive_mutex lock;
    std::list<cDirectXDeviceObject*> objects;
};

// Never destroyed: objects owned by services torn down at exit still leave the list.
DeviceObjectList& List() {
    static DeviceObjectList* list = new DeviceObjectList();
    return *list;
}

template <class Call> void Walk(Call call) {
    DeviceObjectList& list = List();
    std::lock_guard hold(list.lock);
    const std::vector<cDirectXDeviceObject*> snapshot(list.objects.begin(), list.objects.end());
    for (cDirectXDeviceObject* object : snapshot) {
        if (std::find(list.objects.begin(), list.objects.end(), object) != list.objects.end())
            call(object);
    }
}

} // namespace

cDirectXDeviceObject::~cDirectXDeviceObject() {
    Unregister(this);
}

void cDirectXDeviceObject::Register(cDirectXDeviceObject* object) {
    if (!object)
        return;
    DeviceObjectList& list = List();
    std::lock_guard hold(list.lock);
    if (std::find(list.objects.begin(), list.objects.end(), object) == list.objects.end())
        list.objects.push_back(object);
}

void cDirectXDeviceObject::Unregister(cDirectXDeviceObject* object) {
    DeviceObjectList& list = List();
    std::lock_guard hold(list.lock);
    auto found = std::find(list.objects.begin(), list.objects.end(), object);
    if (found != list.objects.end())
        list.objects.erase(found);
}

bool cDirectXDeviceObject::IsRegistered(const cDirectXDeviceObject* object) {
    DeviceObjectList& list = List();
    std::lock_guard hold(list.lock);
    return std::find(list.objects.begin(), list.objects.end(), object) != list.objects.end();
}

std::list<cDirectXDeviceObject*> cDirectXDeviceObject::GetRegistered() {
    DeviceObjectList& list = List();
    std::lock_guard hold(list.lock);
    return list.objects;
}

void cDirectXDeviceObject::LoseAll() {
    Walk([](cDirectXDeviceObject* object) { object->OnLostDevice(); });
}

void cDirectXDeviceObject::ResetAll() {
    Walk([](cDirectXDeviceObject* object) { object->OnResetDevice(); });
}
