// A digit wheel of the code machine.
#include "sources/minigames/cCodeWheel.h"

#include "scene/core/cGameObject.h"
#include "sources/minigames/MinigameUtils.h"

#include <string>

void cCodeWheel::Init(cGameObject* wheelObject) {
    wheel = wheelObject;
    up = wheel ? wheel->node.FindChild("up") : nullptr;
    down = wheel ? wheel->node.FindChild("down") : nullptr;
    text = wheel ? wheel->node.FindChild("text") : nullptr;
}

void cCodeWheel::Turn(int32_t delta) {
    // Wraps one step at a time: 9 + 1 gives 10, which becomes 0, and 0 - 1 gives -1, which becomes
    // 9.
    value += delta;
    if (value >= 10)
        value = 0;
    if (value < 0)
        value = 9;
    // A wheel without a "text" child still counts, but shows nothing.
    if (text)
        text->properties.SetProperty("text", std::to_string(value));
    PlaySoundOnce("button_click");
}
