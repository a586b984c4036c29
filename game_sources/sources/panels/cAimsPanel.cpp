// The goals list and the goal records it shows.
#include "sources/panels/cAimsPanel.h"

#include "framework/cFrameworkUtils.h"
#include "scene/core/cGameObject.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/cGameProfile.h"

namespace {
// Setup shows only kActive goals. CompleteAim treats kTreatedDone like kDone.
const int32_t kNotGiven = 0;
const int32_t kActive = 1;
const int32_t kDone = 2;
const int32_t kTreatedDone = 3;

// An empty handle plays nothing.
void PlayOnce(const cResourceHandle& sound) {
    if (sound)
        cSoundPlayer::Instance()->PlaySound(sound, false, 0.0f);
}
} // namespace

cAimsPanel::cAimsPanel(cGameObject* owner, cGameObject* list, const std::vector<cGameObject*>& rowObjects,
                       cGameObject* up, cGameObject* down, int32_t visibleRows, const std::string& newSoundName,
                       const std::string& doneSoundName)
    : owner(owner), list(list), upArrow(up), downArrow(down), visibleRows(visibleRows) {
    // The given rows become the animator's pool and stay hidden until a slot takes them.
    animator.SetSlots(rowObjects);
    for (cGameObject* row : rowObjects)
        row->properties.active = false;
    // Setup returns the list to this matrix to undo any scrolling.
    if (list)
        homeMatrix = list->transform.localMatrix;
    newSound.AssignSound(newSoundName);
    doneSound.AssignSound(doneSoundName);
}

// The lookup is a linear search by name. A missing goal is appended in the not-given state, so
// even a lookup adds a record.
int32_t FindOrAddGoalRecord(const std::string& name) {
    cGameProfile* profile = currentGameProfile;
    if (!profile)
        return -1;
    std::vector<cGameProfile::Goal>& goals = profile->goals;
    for (size_t i = 0; i < goals.size(); ++i)
        if (goals[i].name == name)
            return int32_t(i);
    goals.push_back({kNotGiven, name, std::u16string()});
    return int32_t(goals.size() - 1);
}

// A goal is given only from the not-given state, so a done goal cannot become active again. An
// existing row is reused. Otherwise a pooled slot enters with "new_aim", and that slot is null
// when the pool is full.
void AddAim(const std::string& name, cAimsPanel* list, const std::u16string& text) {
    const int32_t index = FindOrAddGoalRecord(name);
    if (index < 0)
        return;
    cGameProfile::Goal& goal = currentGameProfile->goals[size_t(index)];
    if (goal.state != kNotGiven)
        return;
    goal.state = kActive;
    goal.name = name;
    goal.text = text;
    // Without a list the record is all there is; a list without a free row shows the goal at its next Setup.
    if (!list)
        return;
    PlayOnce(list->newSound);
    cGameObject* row = nullptr;
    auto found = list->rows.find(name);
    if (found != list->rows.end()) {
        row = found->second;
    } else {
        row = list->animator.AddSlot("new_aim");
        if (row)
            list->rows[name] = row;
    }
    if (row)
        row->properties.SetProperty("text", WideToUtf8String(text));
    list->RefreshArrows();
}

// Completing an unknown goal first appends its record and then marks it done. "smile" is not
// restarted while it is already playing.
void CompleteAim(const std::string& name, cAimsPanel* list) {
    const int32_t index = FindOrAddGoalRecord(name);
    if (index < 0)
        return;
    cGameProfile::Goal& goal = currentGameProfile->goals[size_t(index)];
    if (goal.state == kDone || goal.state == kTreatedDone)
        return;
    goal.state = kDone;
    if (!list)
        return;
    PlayOnce(list->doneSound);
    auto found = list->rows.find(name);
    if (found != list->rows.end())
        list->animator.RemoveSlot(found->second, "aim_complete");
    list->RefreshArrows();
    if (list->owner && !list->owner->animation.IsPlaying("smile")) {
        list->owner->animation.Play("smile");
        list->owner->modelAnimation.Play("smile");
    }
}

// Setup clears the scroll and rebuilds one row per active goal. It stops at the first slot the
// pool cannot give, so later active goals stay out of the list.
void cAimsPanel::Setup() {
    scrolling = false;
    firstShown = 0;
    if (list) {
        list->transform.SetLocalMatrix(homeMatrix);
        list->animation.ApplyPose(false);
    }
    animator.Clear();
    rows.clear();
    if (cGameProfile* profile = currentGameProfile)
        for (const cGameProfile::Goal& goal : profile->goals) {
            if (goal.state != kActive)
                continue;
            cGameObject* row = animator.AddSlot("aim");
            if (!row)
                break;
            rows[goal.name] = row;
            row->properties.SetProperty("text", WideToUtf8String(goal.text));
        }
    RefreshArrows();
}

void cAimsPanel::Update(float dt) {
    animator.Update(dt);
    const int32_t inUse = int32_t(animator.entries.size());
    // When the rows no longer fill the view from firstShown, the list scrolls back one row per
    // "up_aim" clip. For example, with firstShown 2, 4 visible rows and 5 entries, 6 > 5 starts a
    // scroll.
    if (firstShown > 0 && firstShown + visibleRows > inUse && !scrolling && list) {
        scrolling = true;
        list->animation.Play("up_aim");
        --firstShown;
    }
    // The scroll ends only when neither scroll clip plays. The pose is then applied and the arrows
    // are refreshed.
    if (scrolling && list && !list->animation.IsPlaying("up_aim") && !list->animation.IsPlaying("down_aim")) {
        scrolling = false;
        list->animation.ApplyPose(false);
        RefreshArrows();
    }
}

// The up arrow is enabled when rows are hidden above. The down arrow is enabled when rows remain
// below: with firstShown 0, 4 visible rows and 6 entries, 4 < 6 enables it.
void cAimsPanel::RefreshArrows() {
    if (upArrow)
        upArrow->properties.SetEnabled(firstShown > 0);
    if (downArrow)
        downArrow->properties.SetEnabled(firstShown + visibleRows < int32_t(animator.entries.size()));
}
