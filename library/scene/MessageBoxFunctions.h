// The process-wide message boxes: their creation by the loader thread and hiding those on screen.
#pragma once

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
