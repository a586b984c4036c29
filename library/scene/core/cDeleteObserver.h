// A holder of plain pointers to scene objects it does not own: while it exists it is told of every object's
// deletion (before the object's children go), so that it drops the pointer instead of keeping a dangling one.
#pragma once

class cGameObject;

class cDeleteObserver {
public:
    cDeleteObserver();
    virtual ~cDeleteObserver();
    cDeleteObserver(const cDeleteObserver&) = delete;
    cDeleteObserver& operator=(const cDeleteObserver&) = delete;

    // The object is being destroyed: only its address may be compared.
    virtual void OnObjectDeleted(cGameObject* object) = 0;

    // Called by the object's destructor; tells every observer that exists.
    static void NotifyDeleted(cGameObject* object);
};
