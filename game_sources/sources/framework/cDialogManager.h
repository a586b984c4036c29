// The dialogue player: conversations read at start from "strings" and "dialogs", shown one line at a time as
// speech clouds in each speaker's window, advanced by clicks, with the windows moved in and out around them.
#pragma once

#include "sources/framework/DialogReaders.h"

#include "scene/forms/cGameForm.h"

#include <list>
#include <map>
#include <string>
#include <vector>

class cDialogManager : public cGameForm {
public:
    // Reads the dialogues and queues itself below the parent's "rt/target", else below the default camera.
    explicit cDialogManager(cGameObject* parent);
    ~cDialogManager() override;

    bool OnInput() override;
    int Update(float dt) override;
    void Show() override;
    void Hide() override;

    // Starts a dialogue; while the manager is inactive the request waits for its next Show (the last one wins).
    void ShowDialog(const std::string& group, const std::string& dialog);
    // Lines are waiting or a speaker's window is still up.
    bool IsBusy() const;
    void Clear();
    void HideWindows();
    // The speaker's window, built on first use from "dialog_window_" + key (empty when there is no such scene).
    void CreateWindow(const std::string& key);

    std::string pendingGroup;
    std::string pendingDialog;
    std::string currentDialog;
    int32_t dialogLength = 0;
    DialogTable dialogs;
    // Children of the manager, owned by the tree.
    std::map<std::string, cGameForm*> windows;
    // Filled by the scenario's "changedialog".
    std::map<std::string, std::string> aliases;
    std::list<DialogLine> queue;
    std::vector<cGameForm*> activeWindows;
    cGameForm* currentWindow = nullptr;
    bool advance = false;
    bool waiting = false;
    float lineTimer = 0.0f;

private:
    void ReadDialogues();
    // The speaker key after the aliases.
    std::string WindowKey(const std::string& speaker) const;
    void ShowNextLine();
    void CloseDialog();
};

// The dialogue manager, while it exists.
extern cDialogManager* dialogManager;
