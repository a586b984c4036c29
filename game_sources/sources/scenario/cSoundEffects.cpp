// The "sound_effects" command.
#include "sources/scenario/cSoundEffects.h"

#include "sources/framework/cLocationForm.h"
#include "sources/framework/cLocationSound.h"
#include "sources/scenario/ObjectCommandSupport.h"
#include "sources/scenario/cAnimationRnd.h"

// Nothing happens at start; the ambient sounds are set up in OnAttach.
void cSoundEffects::Start() {
}

int32_t cSoundEffects::Update() {
    return 1;
}

void cSoundEffects::LoadItem(const XmlNode& element) {
    // firstRead lets the first item set the interval, while each later item adds a weighted sound.
    ReadWeightedItem(element, firstRead, interval, entries);
}

void cSoundEffects::OnAttach() {
    cLocationForm* location = CommandLocation(this);
    if (!location || !location->ambience)
        return;
    // Without a location or ambience the interval and sounds are never applied. Each attach adds
    // the entries to the ambience again.
    location->ambience->ambientInterval = interval;
    for (const auto& [name, weight] : entries)
        location->ambience->AddAmbientSound(name, weight);
}

const char* cSoundEffects::GetTag() const {
    return "sound_effects";
}
