// The "sublocation" command.
#include "sources/scenario/cSublocation.h"

#include "framework/XmlNode.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/cSceneManager.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cSublocationList.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cHintContext.h"
#include "sources/scenario/cHintStep.h"

namespace {

// A sub-location whose scene was built has objects besides its park holder.
bool HasScene(const cLocationForm* form) {
    // The form counts as built at the first child that is not the park holder. A node holding only
    // the park holder, or nothing, counts as not built.
    for (const cGameObject* child : form->node.children)
        if (child != form->parkHolder)
            return true;
    return false;
}

} // namespace

void cSublocation::OnAttach() {
    cLocationForm* location = BoundLocation();
    if (!location || sublocationName.empty())
        return;
    cSceneManager* scenes = cSceneManager::Instance();
    // The flag is set back to true at the end of this method, and nothing in between returns, so
    // it never stays false. Start later calls ApplyPendingModel on the form before opening it.
    scenes->loadModelsNow = false;
    form = location->sublocations->GetOrCreate(sublocationName);
    // A game loaded with this sub-location open does not run the command again: the form covers its parents as
    // the command would have it.
    if (form)
        form->fullscreen = fullscreen;
    // A freshly attached command already holds the form it awaits, so Update must not replace it
    // with the list's open sub-location.
    refreshPending = false;
    scenes->loadModelsNow = true;
}

void cSublocation::OnDetach() {
    // Without a form, Update reports 1, so a detached command does not wait.
    form = nullptr;
}

void cSublocation::Start() {
    // Start picks or opens the form itself, so Update keeps that form instead of taking the list's
    // open one.
    refreshPending = false;
    cLocationForm* location = BoundLocation();
    if (!location)
        return;
    cSublocationList& list = *location->sublocations;
    // In close mode noFade is copied to the location's closeAtOnce. An open sub-location is hidden
    // first. Otherwise the list's owner is hidden when it is not the current location form. When
    // neither applies, nothing is hidden.
    if (sublocationName.empty()) {
        location->closeAtOnce = noFade;
        if (cLocationForm* open = list.openSublocation) {
            open->Hide();
            list.openSublocation = nullptr;
        } else if (list.owner != currentLocationForm) {
            // Run by a sub-location's own scenario: that sub-location goes.
            list.owner->Hide();
        }
        return;
    }
    // A set exitToRoot stops one open. It is cleared below in every case, so only this one start
    // is suppressed.
    if (!location->exitToRoot) {
        // The form is made here when OnAttach did not get one, for example because no location was
        // bound then.
        if (!form)
            form = list.GetOrCreate(sublocationName);
        // A form whose scene was never built is not opened, and no sound plays for it.
        if (form && HasScene(form)) {
            form->ApplyPendingModel();
            form->fullscreen = fullscreen;
            list.Open(form);
            cResourceHandle sound;
            sound.AssignSound(soundName);
            // The sound plays only when the name resolves to a sound. The name defaults to
            // "window".
            if (sound)
                cSoundPlayer::Instance()->PlaySound(sound, false, 0.0f);
        }
    }
    location->exitToRoot = false;
}

int32_t cSublocation::Update() {
    // refreshPending is still true only for a command restored from a saved game that has been
    // neither attached nor started. Its first Update takes the open sub-location as the form.
    if (refreshPending) {
        cLocationForm* location = BoundLocation();
        form = location ? location->sublocations->openSublocation : nullptr;
        refreshPending = false;
    }
    // With instant_close the command finishes at once, without waiting for the form.
    if (closeAtOnce)
        return 1;
    // Example: an open form whose properties are active gives 0, so the command keeps waiting.
    // Once the form is inactive, or when there is no form, it gives 1.
    return !form || !form->properties.active ? 1 : 0;
}

void cSublocation::LoadItem(const XmlNode& element) {
    const std::string name = GetXmlAttribute(&element, "name", std::string());
    // A flag name sets only its own flag. Any other non-empty name becomes the sub-location, and
    // its "arg" becomes the sound. An empty name is ignored. Of several sub-location names, the
    // last one wins.
    if (name == "instant_close") {
        closeAtOnce = true;
    } else if (name == "no_fade") {
        noFade = true;
    } else if (name == "fullscreen") {
        fullscreen = true;
    } else if (!name.empty()) {
        sublocationName = name;
        soundName = GetXmlAttribute(&element, "arg", std::string("window"));
    }
}

const char* cSublocation::GetTag() const {
    return "sublocation";
}

void cSublocation::CollectHintSteps(cHintStep& parentStep) {
    // Close mode adds no step of its own, so its children's steps go straight to the parent.
    if (sublocationName.empty()) {
        cCommand::CollectHintSteps(parentStep);
        return;
    }
    // emplace_back returns the new step, and the children's steps are nested under it.
    cHintStep& step = parentStep.subSteps.emplace_back(2, sublocationName, hintContext.position, std::string());
    cCommand::CollectHintSteps(step);
}
