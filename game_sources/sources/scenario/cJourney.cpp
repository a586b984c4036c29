// The "journey" command.
#include "sources/scenario/cJourney.h"

#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cGamePanel.h"

#include <algorithm>

namespace {

void AddUniqueName(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
}

void RemoveName(std::vector<std::string>& list, const std::string& name) {
    list.erase(std::remove(list.begin(), list.end(), name), list.end());
}

} // namespace

void cJourney::Start() {
    for (const cScriptItem& item : items) {
        if (!item.valid)
            continue;
        const std::string& name = item.Argument(0);
        // The panel holds no goals list: giving and completing goals leave it untouched.
        if (item.name == "diary") {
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

int32_t cJourney::Update() {
    return 1;
}

const char* cJourney::GetTag() const {
    return "journey";
}

size_t cJourney::ArgumentsNeeded(const std::string& action) const {
    const bool reads = action == "add_aim" || action == "complete_aim" || action == "diary" || action == "add_goal" ||
                       action == "remove_goal";
    return reads ? 1 : 0;
}
