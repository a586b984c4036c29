// The objects whose tooltip text is missing, one line per location and object, written to the log at exit.
#pragma once

#include "framework/cSingletonInstance.h"

#include <set>
#include <string>
#include <utility>

class cMissingDescriptions : public cSingletonInstance<cMissingDescriptions> {
public:
    cMissingDescriptions();
    // Writes the report.
    ~cMissingDescriptions() override;

    // Records the pair once.
    void Record(const std::string& location, const std::string& object);

    std::set<std::pair<std::string, std::string>> missing;
};
