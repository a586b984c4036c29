// The "animation_rnd" command.
#include "sources/scenario/cAnimationRnd.h"

#include "framework/XmlNode.h"
#include "platform/CLocaleNumbers.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cLocationForm.h"
#include "sources/scenario/ObjectCommandSupport.h"

// Example items: name "60", then name "yawn" with arg "2", then name "blink". These give period 60
// and the entries (yawn, 2) and (blink, 1). A later item without a name adds an entry with an
// empty name.
void ReadWeightedItem(const XmlNode& element, bool& firstRead, float& period,
                      std::vector<std::pair<std::string, float>>& entries) {
    const XmlNode* name = element.FindAttribute("name");
    if (!firstRead) {
        // Set before the parse, so only the very first item is read as the period, even when it
        // has no name.
        firstRead = true;
        period = name ? static_cast<float>(plat::ParseDoubleC(std::string(name->text.view()).c_str())) : 180.0f;
        return;
    }
    const XmlNode* arg = element.FindAttribute("arg");
    entries.emplace_back(name ? std::string(name->text.view()) : std::string(),
                         arg ? static_cast<float>(plat::ParseDoubleC(std::string(arg->text.view()).c_str())) : 1.0f);
}

// Does nothing: the logic is configured in OnAttach.
void cAnimationRnd::Start() {
}

int32_t cAnimationRnd::Update() {
    return 1;
}

void cAnimationRnd::LoadItem(const XmlNode& element) {
    ReadWeightedItem(element, periodRead, period, entries);
}

void cAnimationRnd::OnAttach() {
    cLocationForm* location = CommandLocation(this);
    // Without a bound location or its game logic, neither the period nor the animations are handed
    // over.
    if (!location || !location->logic)
        return;
    location->logic->randomInterval = period;
    // Entries are added again on every attach, and each weight goes with its name.
    for (const auto& [name, weight] : entries)
        location->logic->AddRandomAnimation(name, weight);
}

const char* cAnimationRnd::GetTag() const {
    return "animation_rnd";
}

void cAnimationRnd::CollectHintSteps(cHintStep& parentStep) {
    cCommand::CollectHintSteps(AddContextHintStep(parentStep, 7));
}
