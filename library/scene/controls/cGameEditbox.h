// The "editbox" object: a one-line text input shown through a text model, with typing, Backspace, Enter, a length
// limit, a blinking "_" cursor and runs of Hebrew letters shown right to left.
#pragma once

#include "framework/cMatrix.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/cGameObject.h"
#include "scene/models/cTextModel.h"

#include <string>

// The text in display order: each run of Hebrew letters (with the spaces inside it) reversed in place.
std::u16string VisualOrder(const std::u16string& text);

class cGameEditbox : public cGameObject {
public:
    cGameEditbox(const std::string& name, cGameObject* parent);
    ~cGameEditbox() override;

    // Keeps the placement as loaded and measures the cursor.
    void OnLoaded() override;
    // The key rules; always false.
    bool OnInput() override;
    // Right or centred text keeps its place whether the cursor shows or not.
    void Draw() override;
    // The blink and the repeat pause.
    int Update(float dt) override;
    const char* GetTypeName() override;

    // Replaces the text and fires "on_change".
    void SetText(const std::u16string& value);
    const std::u16string& GetText() const { return text; }
    // Places the object for the cursor phase and shows the text in display order, with the cursor.
    void UpdateDisplay();
    void SetTypingSound(const std::string& name);

    cResourceHandle typingSound;
    cSharedPtr<cDelegate>* onEnter;
    cSharedPtr<cDelegate>* onChange;
    float blinkTimer = 0.0f;
    // Backspace repeat and typing pause.
    float repeatTimer = 0.0f;
    int maxLength = 22;
    cTextModel textModel;
    // In logical order.
    std::u16string text;
    bool cursorShown = false;
    cMatrix baseMatrix;
    // Width of "_" in the text's font for right or centred text, else 0; -1 until loaded.
    float cursorWidth = -1.0f;
};
