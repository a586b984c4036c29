// The report of missing tooltip texts.
#include "sources/framework/cMissingDescriptions.h"

#include "framework/cLog.h"

cMissingDescriptions::cMissingDescriptions() = default;

// At destruction of the singleton, one line per recorded pair is logged, in the set's sorted
// order.
cMissingDescriptions::~cMissingDescriptions() {
    for (const auto& [location, object] : missing)
        KLOG(kLogInfo, "Missing item description location[ %s ] item [ %s ]\n", location.c_str(), object.c_str());
}

void cMissingDescriptions::Record(const std::string& location, const std::string& object) {
    // A repeated pair is kept once by the set.
    missing.emplace(location, object);
}
