// The process-wide message boxes: their creation by the loader thread and hiding those on screen.
#pragma once

#include "framework/cDelegate.h"
#include "framework/cSharedPtr.h"

#include <string>

class cModalForm;

// Null until CreateMessageBoxForms made them; never deleted while the program runs.
extern cModalForm* g_messageBoxOk;
extern cModalForm* g_messageBoxYesNo;
extern cModalForm* g_editBoxForm;

// Each box not made yet is built from its scene and queued, under the scene lock, for attachment under the
// default camera.
void CreateMessageBoxForms();
// Hides each existing box that is active.
void HideOpenMessageBoxes();

// Opening a box: nothing when it does not exist or is appearing or working; otherwise it takes the texts and the
// handlers (fired with null), moves last among its siblings and is shown. ShowOkBox clears the "on_ok" handler.
void ShowOkBox(const std::u16string& title, const std::u16string& message);
void ShowOkBoxWithHandler(const std::u16string& title, const std::u16string& message,
                          const cSharedPtr<cDelegate>& onOk);
void ShowOkBoxByTextIds(const char* titleId, const char* messageId);
void ShowYesNoBox(const std::u16string& title, const std::u16string& message, const cSharedPtr<cDelegate>& onYes,
                  const cSharedPtr<cDelegate>& onNo);
void ShowEditBox(const std::u16string& title, const std::u16string& message, const std::string& initialText,
                 const cSharedPtr<cDelegate>& onAccept, const cSharedPtr<cDelegate>& onCancel,
                 const cSharedPtr<cDelegate>& onEdit);
// The edit box's text (UTF-8) without the characters up to U+0020 at either end; empty without the box.
std::string GetEditBoxText();
