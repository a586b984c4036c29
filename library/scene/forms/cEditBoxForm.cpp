// The edit box: building, the text check that enables "ok", and the answers by button, Enter and Escape.
#include "scene/forms/cEditBoxForm.h"

#include "framework/cFrameworkUtils.h"
#include "framework/cMemberDelegate.h"
#include "platform/window/KeyCodes.h"
#include "scene/forms/MessageBoxFunctions.h"

namespace {

// Paths inside the box's own tree, shared by building, GetText and the enable check.
constexpr const char* kEditPath = "window_profile_small_q/edit_box";
constexpr const char* kOkPath = "window_profile_small_q/ok";

// Trims by UTF-16 code unit: everything of code 32 or less goes from both ends, so " \tAnn \n"
// becomes "Ann" and a text of only blanks becomes empty.
std::u16string TrimmedWide(const std::string& utf8) {
    const std::u16string text = Utf8ToWideString(utf8);
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && text[begin] <= 32)
        ++begin;
    while (end > begin && text[end - 1] <= 32)
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

// The three answer events are registered empty first; the button and edit handlers are bound only
// after BuildMessageBox, since FindByPath finds nothing before the tree is built.
cEditBoxForm::cEditBoxForm() : cModalForm("Edit Box", nullptr) {
    SetEventHandler("on_accept", cSharedPtr<cDelegate>());
    SetEventHandler("on_cancel", cSharedPtr<cDelegate>());
    SetEventHandler("on_edit", cSharedPtr<cDelegate>());
    BuildMessageBox(this, "edit_box");
    SetEventHandlerByPath(kOkPath, "on_click", MakeDelegate(this, &cEditBoxForm::OnOkClick));
    SetEventHandlerByPath("window_profile_small_q/cancel", "on_click",
                          MakeDelegate(this, &cEditBoxForm::OnCancelClick));
    SetEventHandlerByPath(kEditPath, "on_change", MakeDelegate(this, &cEditBoxForm::OnTextChanged));
}

void cEditBoxForm::GetText(std::string& out) const {
    out.clear();
    if (const cGameObject* edit = node.FindByPath(kEditPath))
        out = WideToUtf8String(TrimmedWide(edit->properties.GetProperty("text")));
}

void cEditBoxForm::OnTextChanged(cGameObject*) {
    std::string text;
    GetText(text);
    // Recomputed on every change from the trimmed text: "  " trims to empty and disables ok, "a "
    // trims to "a" and enables it.
    acceptEnabled = !text.empty();
    if (cGameObject* ok = node.FindByPath(kOkPath))
        ok->properties.SetEnabled(acceptEnabled);
    FireMessageBoxEvent(this, "on_edit");
}

void cEditBoxForm::Answer(bool accept) {
    if (!IsMessageBoxAnswering(this))
        return;
    // The event fires before Hide, while the box still counts as answering, so a ShowEditBox
    // called from within the handler is refused.
    FireMessageBoxEvent(this, accept ? "on_accept" : "on_cancel");
    Hide();
}

void cEditBoxForm::OnOkClick(cGameObject*) {
    // The button is disabled while the text is empty.
    Answer(true);
}

void cEditBoxForm::OnCancelClick(cGameObject*) {
    Answer(false);
}

bool cEditBoxForm::OnInput() {
    // Entry 0 of the key-group record accepts only while acceptEnabled is set, otherwise Escape
    // cancels; both still pass Answer's state check.
    if (MessageBoxKeyWentDown(0, true) && acceptEnabled)
        Answer(true);
    else if (MessageBoxKeyWentDown(plat::kKeyEscape, false))
        Answer(false);
    return false;
}
