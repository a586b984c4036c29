// The game's entry point. Until the window exists it starts the services that need no settings, logs what it
// did, and stops them again.
#include "framework/cFrameworkUtils.h"
#include "framework/cLog.h"
#include "framework/cNameRegistry.h"
#include "framework/cThread.h"

int main() {
    cLog* log = cLog::Instance();
    log->Open(false);
    KLOG(kLogInfo, "Version: %s\n", GetBuildDate().c_str());
    cNameRegistry::Instance();
    KLOG(kLogInfo, "Services started: log (file output off), name registry");

    cThread::StopAll();
    KLOG(kLogInfo, "Worker threads stopped; services are destroyed at exit, oldest first");
    return 0;
}
