// Small helpers the bonus windows share: write-only text properties, the dimmed and lit looks, and scene roots
// built under an object.
#pragma once

#include "framework/cCallbackProperty.h"
#include "framework/cColor.h"
#include "framework/cNameRegistry.h"
#include "scene/core/cGameObject.h"

#include <cstddef>
#include <memory>
#include <string>

namespace bonus {

const cColor kDimmed{0.7f, 0.7f, 0.7f, 1.0f};
const cColor kLit{1.0f, 1.0f, 1.0f, 1.0f};
const cColor kClear{1.0f, 1.0f, 1.0f, 0.0f};

// Installs a write-only text property whose text goes to the owner's setter.
template <class Owner>
void InstallTextSetter(Owner* owner, const char* name, void (Owner::*setter)(const std::string&)) {
    using Property = cCallbackProperty<Owner, void (Owner::*)(const std::string&), std::nullptr_t>;
    owner->properties.map.InstallProperty(cNameRegistry::Instance()->GetId(name),
                                          std::make_unique<Property>(owner, setter, nullptr));
}

void SetColour(cGameObject* object, const cColor& colour);
// The root of the named scene resource built as a child of the parent; null when there is no such scene.
cGameObject* CreateSceneUnder(const std::string& sceneName, cGameObject* parent);
// Deletes the old row of thumbnails and builds the named scene under the parent in its place, each thumbnail
// dimmed; null when there is no such scene.
cGameObject* ReplaceThumbnails(cGameObject* old, const std::string& sceneName, cGameObject* parent);
// Lights the thumbnails under the cursor and dims the others; the last one lit, null when none is (or no row).
cGameObject* LightHoveredThumbnail(cGameObject* thumbnails);
// Whether the left mouse button went down in this frame.
bool LeftWentDown();
// Moves the object's local matrix to the translation.
void PlaceAt(cGameObject* object, const cVector3& position);

} // namespace bonus
