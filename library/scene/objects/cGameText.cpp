// The "text" object type and its four properties.
#include "scene/objects/cGameText.h"

#include "framework/cFrameworkUtils.h"

cGameText::cGameText(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    // The base model pointer points at the member text model; the destructor clears it before that
    // member is destroyed.
    model = &textModel;
    textModel.AttachToOwner(this);
    cPropertyMap& map = properties.map;
    map.AddCallback("alignment", this, &cGameText::SetAlignment);
    map.AddCallback("text_id", this, &cGameText::SetTextId);
    // "font_id" gets only a setter.
    map.BindIntCallbacks("font_id", this, nullptr, &cGameText::SetFontId);
    map.AddCallback("text", this, &cGameText::SetTextUtf8);
}

cGameText::~cGameText() {
    model = nullptr;
    // The collision data held in the transform is cleared when the text object is destroyed.
    transform.collision.Clear();
}

const char* cGameText::GetTypeName() {
    return "text";
}

void cGameText::SetAlignment(const std::string& value) {
    textModel.SetAlignment(value);
}

void cGameText::SetTextId(const std::string& id) {
    textModel.SetTextById(id);
}

void cGameText::SetFontId(int value) {
    textModel.SetFontId(value);
}

void cGameText::SetTextUtf8(const std::string& value) {
    // The UTF-8 value is converted to a wide string before it reaches the model; "text_id" instead
    // has the model look up the text by id.
    textModel.SetText(Utf8ToWideString(value));
}
