// Base of every engine service: a process-wide list that owns the services and destroys them at exit,
// oldest first.
#pragma once

class cSingleton {
public:
    // Appends the new service to the end of the list, which owns it from then on.
    cSingleton();
    // Leaves the list alone: only DestroyAll removes entries.
    virtual ~cSingleton();
    cSingleton(const cSingleton&) = delete;
    cSingleton& operator=(const cSingleton&) = delete;

    // Deletes the services from the front of the list until it is empty; a service created by a destructor
    // during this is appended and destroyed in its turn. Runs by itself at process exit.
    static void DestroyAll();
};
