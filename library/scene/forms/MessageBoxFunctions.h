// The process-wide message boxes: their creation by the loader thread, the functions that open them, hiding those on
// screen and their sounds; with the helpers the three boxes share.
#pragma once

#include "framework/cSharedPtr.h"

#include <string>

class cDelegate;
class cEditBoxForm;
class cGameForm;
class cGameObject;
class cMessageBoxOk;
class cMessageBoxYesNo;

// Null until CreateMessageBoxForms made them; never deleted while the program runs.
extern cMessageBoxOk* g_messageBoxOk;
extern cMessageBoxYesNo* g_messageBoxYesNo;
extern cEditBoxForm* g_editBoxForm;

// Each box not made yet is built from its scene and queued, under the scene lock, for attachment under the
// default camera.
void CreateMessageBoxForms();
// Hides each existing box that is active.
void HideOpenMessageBoxes();

// Opening a box: nothing when it does not exist or is appearing or working (the box on screen keeps its texts and
// handlers); otherwise the texts are set, the handlers bound (an empty one clears), and the box comes to the front
// of its siblings and is shown.
void ShowOkBox(const std::u16string& title, const std::u16string& message);
void ShowOkBoxWithHandler(const std::u16string& title, const std::u16string& message,
                          const cSharedPtr<cDelegate>& onOk);
// The texts of the two ids from the text tables.
void ShowOkBoxByTextIds(const char* titleId, const char* messageId);
void ShowYesNoBox(const std::u16string& title, const std::u16string& message, const cSharedPtr<cDelegate>& onYes,
                  const cSharedPtr<cDelegate>& onNo);
// The initial text is UTF-8.
void ShowEditBox(const std::u16string& title, const std::u16string& message, const std::string& initialText,
                 const cSharedPtr<cDelegate>& onAccept, const cSharedPtr<cDelegate>& onCancel,
                 const cSharedPtr<cDelegate>& onEdit);
// The edit box's text (UTF-8) without the characters of code 32 or less at its ends; empty without the box.
std::string GetEditBoxText();
// The same for callers that bind member calls: the object argument is ignored and returned.
cGameObject* ShowOkBoxFor(cGameObject* object, const std::u16string& title, const std::u16string& message);
cGameObject* ShowOkBoxWithHandlerFor(cGameObject* object, const std::u16string& title, const std::u16string& message,
                                     const cSharedPtr<cDelegate>& onOk);
cGameObject* ShowYesNoBoxFor(cGameObject* object, const std::u16string& title, const std::u16string& message,
                             const cSharedPtr<cDelegate>& onYes, const cSharedPtr<cDelegate>& onNo);
cGameObject* ShowEditBoxFor(cGameObject* object, const std::u16string& title, const std::u16string& message,
                            const std::string& initialText, const cSharedPtr<cDelegate>& onAccept,
                            const cSharedPtr<cDelegate>& onCancel, const cSharedPtr<cDelegate>& onEdit);

// The show (hide) sound of every existing box: the "sound" resource of that name; an empty name clears it.
void SetMessageBoxShowSound(const std::string& soundName);
void SetMessageBoxHideSound(const std::string& soundName);

// Shared by the boxes: builds the box from its scene and loops its "working" animation.
void BuildMessageBox(cGameForm* box, const char* sceneName);
// Fires one of the box's answer events, with no object as the argument.
void FireMessageBoxEvent(cGameObject* box, const std::string& event);
// Whether the key (a keyboard code, or with groups set an entry of the key-group record) went down this frame.
bool MessageBoxKeyWentDown(int key, bool groups);
// A box answers only while it is appearing or working: once hidden, a second Enter or click is not another answer.
bool IsMessageBoxAnswering(const cGameForm* box);
