// Base of every engine object that wraps a Direct3D resource, and the process-wide list of those holding
// default-pool resources: the graphics device tells them before a reset to let go and after it to rebuild.
#pragma once

#include <list>

class cDirectXDeviceObject {
public:
    cDirectXDeviceObject() = default;
    // Leaves the list, so no destroyed object can be reached by a reset.
    virtual ~cDirectXDeviceObject();
    cDirectXDeviceObject(const cDirectXDeviceObject&) = delete;
    cDirectXDeviceObject& operator=(const cDirectXDeviceObject&) = delete;

    // Release whatever a device reset invalidates.
    virtual void OnLostDevice() {}
    // Re-create it after the reset.
    virtual void OnResetDevice() {}

    // Appends the object unless it is in the list already.
    static void Register(cDirectXDeviceObject* object);
    // Removes the first entry equal to the object; nothing when it is not there.
    static void Unregister(cDirectXDeviceObject* object);
    static bool IsRegistered(const cDirectXDeviceObject* object);
    // The registered objects, in registration order.
    static std::list<cDirectXDeviceObject*> GetRegistered();

    // OnLostDevice, respectively OnResetDevice, of every registered object in list order. An object that leaves
    // the list during the walk is skipped from then on; one that joins it is not called in this walk.
    static void LoseAll();
    static void ResetAll();
};
