// The form: a scene object that owns one screen of the interface and runs it through appear, working, disappear
// and closed, each phase driven by the animation of that name on the form's subtree.
#pragma once

#include "framework/cDelegate.h"
#include "framework/cSharedPtr.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/cGameObject.h"

#include <cstdint>
#include <string>

class cGameForm : public cGameObject {
public:
    enum : int32_t { kIdle = 0, kAppear = 1, kWorking = 2, kDisappear = 3, kClosed = 4, kStateCount = 5 };

    // A new form is inactive: neither drawn, updated nor given input until it is shown.
    cGameForm(const std::string& name, cGameObject* parent);
    ~cGameForm() override;

    bool OnInput() override;
    int Update(float dt) override;

    // Show sound, the form's music, then the appear phase.
    virtual void Show();
    // Hide sound, then the disappear phase; the music stays.
    virtual void Hide();
    // Enters a state (0..4); any other value is logged and ignored.
    virtual void SelectState(int32_t newState);
    // Whether the current phase has ended; the base ignores the frame time.
    virtual bool TickAppear(float dt);
    virtual bool TickWorking(float dt);
    virtual bool TickDisappear(float dt);
    // Called on entering state 4, before OnStateChanged.
    virtual void OnClosed();
    // Called after every state change, with the new state already stored.
    virtual void OnStateChanged(int32_t newState);

    // Binds the handler to the event of the object at the slash path below the form; nothing when none is there.
    void SetEventHandlerByPath(const std::string& path, const std::string& event, const cSharedPtr<cDelegate>& handler);
    // The same for the first descendant of that name.
    void SetEventHandlerByName(const std::string& objectName, const std::string& event,
                               const cSharedPtr<cDelegate>& handler);
    // The delegate invoked with the form after it entered the state; an empty one clears it. Out-of-range states
    // are ignored.
    void SetStateListener(int32_t forState, const cSharedPtr<cDelegate>& listener);

    int32_t GetState() const { return state; }

    cResourceHandle showSound;
    cResourceHandle hideSound;
    // Empty: Show leaves the music alone.
    cResourceHandle music;
    cSharedPtr<cDelegate> stateListeners[kStateCount];
    int32_t state = kIdle;
    // Entering state 4 schedules the form's deletion instead of deactivating it.
    bool removeOnClose = false;
    // The working phase never ends by its animation.
    bool keepWorking = false;
    // Whether the current phase's animation runs, so that the phase waits for it.
    bool phaseAnimated = false;

private:
    void EnterPhase(const char* clip);
    bool PhaseClipDone(const char* clip) const;
};
