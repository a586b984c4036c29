// The "focus_group" object: a keyboard focus over its direct children, moved in child order or by direction with
// keys or mouse movement; a key activates the focused child.
#pragma once

#include "scene/core/cGameObject.h"

#include <cstdint>
#include <string>

class cGameFocusGroup : public cGameObject {
public:
    // Key codes: bits 8 to 11 choose the input record, the low byte is the entry; record 15 is no key.
    static constexpr uint32_t kKeyUp = 200;
    static constexpr uint32_t kKeyDown = 208;
    static constexpr uint32_t kKeyLeft = 203;
    static constexpr uint32_t kKeyRight = 205;
    static constexpr uint32_t kKeyEnter = 0x100;
    static constexpr uint32_t kNoKey = 0xF00;

    cGameFocusGroup(const std::string& name, cGameObject* parent);

    // Everything plays "normal"; the child named by "focus" takes the focus.
    void OnLoaded() override;
    // Moves and activation; always false.
    bool OnInput() override;
    void OnEnabledChanged() override;
    // Plays "focused" again once an activated child's animations have ended.
    int Update(float dt) override;
    const char* GetTypeName() override;

    // False (and no focus change unless the child was the focused one) when the child cannot take the focus.
    bool SetFocus(cGameObject* child);
    void FocusNext();
    void FocusPrevious();
    // 0 smaller x, 1 larger y, 2 smaller y, 3 larger x: the nearest focusable child that way within max_dist.
    bool FocusDirection(int direction);
    // The focused child, or null; a focused child that is no longer a child (deleted or moved) drops the focus.
    cGameObject* GetFocused();

    // Property setters.
    void SetFocusName(const std::string& name);
    void SetVertical(bool value);

    float repeatTimer = 0.0f;
    cSharedPtr<cDelegate>* onSetFocus;
    std::string focusName;
    // Not owned.
    cGameObject* focused = nullptr;
    bool loop = false;
    bool lastEnabled = true;
    // Mouse movement counts as the previous and next keys.
    bool mouseSteps = true;
    bool activationAllowed = true;
    bool freeControl = false;
    bool refocusPending = false;
    float maxDist = 60.0f;
    uint32_t previousKey = kKeyLeft;
    uint32_t nextKey = kKeyRight;
    uint32_t activationKey = kKeyEnter;

private:
    bool IsFocusable(cGameObject* child) const;
    static bool KeyWentDown(uint32_t key);
    // Whether the mouse moved the way the key points (arrows only).
    static bool MouseMatches(uint32_t key, float dx, float dy);
};
