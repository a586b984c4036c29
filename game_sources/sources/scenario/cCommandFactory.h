// The command factory: a scenario element's tag to a new command of its class.
#pragma once

#include "framework/cCreatorRegistry.h"
#include "framework/cSingletonInstance.h"

#include <string>
#include <string_view>

class cCommand;

class cCommandFactory : public cSingletonInstance<cCommandFactory> {
public:
    using Creator = cCommand* (*)();

    // Registers the commands' tags in their fixed order.
    cCommandFactory();

    // Registers the creator under the name; a name registered again reaches the newer creator.
    void AddNamedCreator(std::string_view name, Creator creator);
    // A new command of the tag, or null for a tag that is not registered.
    cCommand* Create(std::string_view tag) const;

    // The scenario being loaded now, named in the line that reports an unknown tag.
    std::string loadingScenario;

private:
    cCreatorRegistry<cCommand> registry_;
};
