// The "journey" command.
#include "sources/scenario/cJourney.h"

#include "sources/framework/LocationLookups.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cAimsPanel.h"
#include "sources/panels/cGamePanel.h"

// Runs each valid item once, in order. Unknown actions are ignored, and so are items dropped for
// lacking their argument.
void cJourney::Start() {
    for (const cScriptItem& item : items) {
        if (!item.valid)
            continue;
        const std::string& name = item.Argument(0);
        // Goals live in the profile's records; the panel's list, when it has one, only shows them.
        if (item.name == "add_aim") {
            AddAimWithText(name);
        } else if (item.name == "complete_aim") {
            // The aim is completed even without a panel, with null passed for its list.
            CompleteAim(name, gamePanel ? gamePanel->goals.get() : nullptr);
        } else if (item.name == "diary") {
            // The page animation plays on each "diary" item, whether or not a profile recorded the
            // page.
            if (currentGameProfile)
                AddUniqueName(currentGameProfile->journalPages, name);
            if (gamePanel)
                gamePanel->animation.Play("addpage");
        } else if (item.name == "add_goal") {
            if (currentGameProfile)
                AddUniqueName(currentGameProfile->journalTexts, name);
        } else if (item.name == "remove_goal") {
            if (currentGameProfile)
                RemoveName(currentGameProfile->journalTexts, name);
        }
    }
}

// Always 1: everything happens in Start.
int32_t cJourney::Update() {
    return 1;
}

const char* cJourney::GetTag() const {
    return "journey";
}

// Every known action reads only its first argument; any other action needs none and does nothing
// in Start.
size_t cJourney::ArgumentsNeeded(const std::string& action) const {
    const bool reads = action == "add_aim" || action == "complete_aim" || action == "diary" || action == "add_goal" ||
                       action == "remove_goal";
    return reads ? 1 : 0;
}
