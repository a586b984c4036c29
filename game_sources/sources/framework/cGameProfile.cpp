// The game profile: variables, inventory, object states of locations, and the body that carries them in the
// profile file.
#include "sources/framework/cGameProfile.h"

#include "framework/BinaryArchive.h"
#include "framework/cLog.h"
#include "platform/BinaryReader.h"
#include "scene/core/cAnimationPlayer.h"
#include "scene/core/cGameObject.h"
#include "scene/models/cObjectModel.h"
#include "sources/bonus/cMainMenuForm.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cSublocationList.h"
#include "sources/scenario/cScenarioRunner.h"

#include <algorithm>

// The profile that ApplySettings made current. The destructor and Save set it back to null, so
// code reading it must expect null between games.
cGameProfile* currentGameProfile = nullptr;

namespace {

// One byte per flag: 1 for true, 0 for false.
void WriteBool(cStream& stream, bool value) {
    const uint8_t byte = value ? 1 : 0;
    stream.Write(&byte, 1);
}

// A count, then for each entry its dotted path, clip name, time, and the playing and backward
// flags. std::map iterates by key, so entries are written sorted by path; ReadAnimations reads
// exactly this layout.
void WriteAnimations(cStream& stream, const std::map<std::string, cAnimationState>& animations) {
    WriteInt32(stream, static_cast<int32_t>(animations.size()));
    for (const auto& [path, state] : animations) {
        WriteString(stream, path);
        WriteString(stream, state.name);
        WriteFloat(stream, state.time);
        WriteBool(stream, state.playing);
        WriteBool(stream, state.backward);
    }
}

// A 32-bit length, then the raw bytes taken from the start of the memory stream's data, whatever
// its current position. An empty stream writes the length 0 alone.
void WriteBytes(cStream& stream, cMemoryStream& bytes) {
    const uint32_t size = bytes.GetSize();
    WriteInt32(stream, static_cast<int32_t>(size));
    if (size > 0)
        stream.Write(bytes.GetData(), size);
}

// The field order here is the file format. ReadRecord reads the same fields in the same order, so
// a field added or moved must change both together, or every later record and the rest of the body
// read misaligned.
void WriteRecord(cStream& stream, cLocationRecord& record) {
    WriteInt32(stream, static_cast<int32_t>(record.objectStates.size()));
    for (const auto& [path, state] : record.objectStates) {
        WriteString(stream, path);
        WriteMatrix4x3(stream, state.transform);
        WriteColor(stream, state.colour);
        WriteBool(stream, state.clickEnabled);
        WriteBool(stream, state.visible);
    }
    WriteAnimations(stream, record.objectAnimations);
    WriteAnimations(stream, record.modelAnimations);
    WriteInt32(stream, static_cast<int32_t>(record.variables.size()));
    for (const auto& [name, value] : record.variables) {
        WriteString(stream, name);
        WriteString(stream, value);
    }
    WriteBool(stream, record.gamePanelShown);
    WriteFloat(stream, record.time);
    WriteString(stream, record.openSublocation);
    WriteString(stream, record.parentLocation);
    WriteBytes(stream, record.threadData);
    WriteBytes(stream, record.stateData);
}

// The smallest encodings of list entries, so a count is checked against what the entries would need at least.
constexpr uint32_t kStringSize = 4;
// A path string, sixteen floats (twelve for the matrix and four for the colour) and two flag
// bytes: 4 + 64 + 2 = 70 bytes. A count of 1000 states therefore needs at least 70000 bytes left.
constexpr uint32_t kObjectStateSize = kStringSize + 16 * 4 + 2;
// Two strings, one float and two flag bytes: 8 + 4 + 2 = 14 bytes.
constexpr uint32_t kAnimationSize = 2 * kStringSize + 4 + 2;

bool ReadAnimations(plat::BinaryReader& in, std::map<std::string, cAnimationState>& animations) {
    uint32_t count = 0;
    // A damaged count asking for more entries than the bytes left could hold is refused before the
    // loop runs.
    if (!ReadCount(in, kAnimationSize, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::string path;
        cAnimationState state;
        if (!ReadString(in, path) || !ReadString(in, state.name))
            return false;
        // The float read is not checked on its own; it is left to the closing in.Ok() check.
        state.time = in.F32();
        if (!ReadBool(in, state.playing) || !ReadBool(in, state.backward))
            return false;
        // A path listed twice keeps its last entry.
        animations[path] = state;
    }
    return in.Ok();
}

bool ReadBytes(plat::BinaryReader& in, cMemoryStream& bytes) {
    uint32_t size = 0;
    // Each byte counts as one, so the length cannot exceed the bytes left.
    if (!ReadCount(in, 1, size))
        return false;
    const auto data = in.Bytes(size);
    if (!in.Ok())
        return false;
    if (size > 0)
        bytes.Write(data.data(), size);
    // Rewound so a later reader starts at the blob's first byte.
    bytes.Seek(0, cStream::kSeekBegin);
    return true;
}

bool ReadRecord(plat::BinaryReader& in, cLocationRecord& record) {
    uint32_t count = 0;
    if (!ReadCount(in, kObjectStateSize, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::string path;
        if (!ReadString(in, path))
            return false;
        cObjectState state;
        // Only the first three columns are stored: the fourth is that of an affine transform.
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 3; ++column)
                state.transform.m[row][column] = in.F32();
            // Rows 0 to 2 get 0 and row 3 gets 1 in the fourth column.
            state.transform.m[row][3] = row == 3 ? 1.0f : 0.0f;
        }
        // The order a, r, g, b must stay in step with what WriteColor writes.
        state.colour.a = in.F32();
        state.colour.r = in.F32();
        state.colour.g = in.F32();
        state.colour.b = in.F32();
        if (!ReadBool(in, state.clickEnabled) || !ReadBool(in, state.visible))
            return false;
        record.objectStates[path] = state;
    }
    if (!ReadAnimations(in, record.objectAnimations) || !ReadAnimations(in, record.modelAnimations))
        return false;
    if (!ReadCount(in, 2 * kStringSize, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        std::string value;
        if (!ReadString(in, name) || !ReadString(in, value))
            return false;
        record.variables[name] = value;
    }
    if (!ReadBool(in, record.gamePanelShown))
        return false;
    record.time = in.F32();
    if (!ReadString(in, record.openSublocation) || !ReadString(in, record.parentLocation))
        return false;
    if (!ReadBytes(in, record.threadData) || !ReadBytes(in, record.stateData))
        return false;
    // Aliases are not part of the file, so a loaded record marks them unknown. SaveLocationObjects
    // marks them known again when it rebuilds them from the scene.
    record.stored = true;
    record.aliasesKnown = false;
    return in.Ok();
}

bool ReadStrings(plat::BinaryReader& in, std::vector<std::string>& list) {
    return ReadStringVector(in, list);
}

// The game body into a fresh profile's fields; the caller keeps them only when the whole body was read.
bool ReadGameBody(plat::BinaryReader& in, cGameProfile& out) {
    uint32_t count = 0;
    if (!ReadString(in, out.currentLocation))
        return false;
    // An item is at least its name's length prefix and a 32-bit count: 8 bytes.
    if (!ReadCount(in, kStringSize + 4, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        cGameProfile::Item item;
        if (!ReadString(in, item.name))
            return false;
        item.count = in.I32();
        out.items.push_back(item);
    }
    // Only the key is counted here; each record's own lists are checked again inside ReadRecord.
    if (!ReadCount(in, kStringSize, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::string key;
        if (!ReadString(in, key))
            return false;
        cLocationRecord record;
        if (!ReadRecord(in, record))
            return false;
        // A key listed twice keeps its later record.
        out.records[key] = record;
    }
    // A goal is at least a 32-bit state plus the name and the wide text: 12 bytes.
    if (!ReadCount(in, 4 + kStringSize + 4, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        cGameProfile::Goal goal;
        goal.state = in.I32();
        if (!ReadString(in, goal.name) || !ReadWideString(in, goal.text))
            return false;
        out.goals.push_back(goal);
    }
    if (!ReadCount(in, kStringSize + 1, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::string key;
        bool shown = false;
        if (!ReadString(in, key) || !ReadBool(in, shown))
            return false;
        // A key listed twice keeps its last flag.
        out.shownTips[key] = shown;
    }
    // The order must match WriteBody: show-tips, no-help, persistent sounds, cursor objects and
    // the reserved flag, then the hint progress float.
    if (!ReadBool(in, out.showTips) || !ReadBool(in, out.noHelp) || !ReadStrings(in, out.persistentSounds) ||
        !ReadStrings(in, out.cursorObjects) || !ReadBool(in, out.reservedFlag))
        return false;
    out.hintProgress = in.F32();
    // Each hidden-object scene counts 4 bytes, two strings and two flag bytes: 14 bytes at least.
    if (!ReadCount(in, 4 + 2 * kStringSize + 2, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        cIspyScene scene;
        if (!ReadIspyScene(in, scene))
            return false;
        out.ispyScenes.push_back(scene);
    }
    if (!ReadBool(in, out.gameFinished) || !ReadStrings(in, out.journalTexts))
        return false;
    // Matches WriteIntVector as read here: a count, then 32-bit values of 4 bytes each.
    if (!ReadCount(in, 4, count))
        return false;
    for (uint32_t i = 0; i < count; ++i)
        out.reservedNumbers.push_back(in.I32());
    if (!ReadStrings(in, out.reservedStrings))
        return false;
    // Each triple is three strings, 12 bytes at least; WriteBody writes the size and then three
    // strings per entry.
    if (!ReadCount(in, 3 * kStringSize, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::array<std::string, 3> triple;
        for (std::string& text : triple)
            if (!ReadString(in, text))
                return false;
        out.reservedTriples.push_back(triple);
    }
    if (!ReadStrings(in, out.journalPages) || !ReadBool(in, out.diaryOpen))
        return false;
    // The last field. A body cut short anywhere before it is caught only by the closing in.Ok().
    out.morphingFound = in.I32();
    return in.Ok();
}

} // namespace

cGameProfile::cGameProfile() {
    // Starts as a new game, with the three default variables already in their records.
    Reset();
}

cGameProfile::~cGameProfile() {
    // Clears the global only when it points here, so destroying another profile leaves the current
    // one in place.
    if (currentGameProfile == this)
        currentGameProfile = nullptr;
}

void cGameProfile::ApplySettings() {
    cProfile::ApplySettings();
    currentGameProfile = this;
    // The main menu may not exist yet. GetVariable creates "global.ce_mode" empty when missing,
    // and an empty value compares unequal to "true".
    if (cMainMenuForm::instance)
        cMainMenuForm::instance->UpdateState(GetVariable("global.ce_mode") == "true");
}

bool cGameProfile::Save() {
    // The location stores its state into this profile while it is still the current one.
    if (cLocationForm* location = currentLocationForm) {
        location->Hide();
        delete location;
    }
    // From here no game profile is current until ApplySettings runs again.
    currentGameProfile = nullptr;
    return SaveToFile();
}

// Engine body first, then the game body, in exactly the order ReadGameBody reads it.
void cGameProfile::WriteBody(cStream& stream) {
    cProfile::WriteBody(stream);
    WriteString(stream, currentLocation);
    WriteInt32(stream, static_cast<int32_t>(items.size()));
    for (const Item& item : items) {
        WriteString(stream, item.name);
        WriteInt32(stream, item.count);
    }
    WriteInt32(stream, static_cast<int32_t>(records.size()));
    for (auto& [key, record] : records) {
        WriteString(stream, key);
        WriteRecord(stream, record);
    }
    WriteInt32(stream, static_cast<int32_t>(goals.size()));
    for (const Goal& goal : goals) {
        WriteInt32(stream, goal.state);
        WriteString(stream, goal.name);
        WriteWideString(stream, goal.text);
    }
    WriteInt32(stream, static_cast<int32_t>(shownTips.size()));
    for (const auto& [key, shown] : shownTips) {
        WriteString(stream, key);
        WriteBool(stream, shown);
    }
    WriteBool(stream, showTips);
    WriteBool(stream, noHelp);
    WriteStringVector(stream, persistentSounds);
    WriteStringVector(stream, cursorObjects);
    WriteBool(stream, reservedFlag);
    WriteFloat(stream, hintProgress);
    WriteInt32(stream, static_cast<int32_t>(ispyScenes.size()));
    for (const cIspyScene& scene : ispyScenes)
        WriteIspyScene(stream, scene);
    WriteBool(stream, gameFinished);
    WriteStringVector(stream, journalTexts);
    WriteIntVector(stream, reservedNumbers);
    WriteStringVector(stream, reservedStrings);
    WriteInt32(stream, static_cast<int32_t>(reservedTriples.size()));
    for (const auto& triple : reservedTriples)
        for (const std::string& text : triple)
            WriteString(stream, text);
    WriteStringVector(stream, journalPages);
    WriteBool(stream, diaryOpen);
    WriteInt32(stream, morphingFound);
}

bool cGameProfile::ReadBody(cStream& stream) {
    // An empty stream leaves the fields as they are (the constructor's new game) and counts as
    // success.
    if (stream.GetSize() == 0)
        return true;
    if (!cProfile::ReadBody(stream))
        return false;
    // Reading goes into a separate profile so a damaged body leaves this one's game fields
    // untouched. The engine part above has already been taken in by then.
    cGameProfile read;
    // The temporary's constructor ran Reset, which created the "global" and "gpanel" records.
    // Clearing them keeps only the records the file holds.
    read.records.clear();
    const bool ok = ReadThroughReader(stream, [&](plat::BinaryReader& in) { return ReadGameBody(in, read); });
    if (!ok) {
        KLOG(kLogError, "The saved game of profile %s is damaged", GetFilePath().c_str());
        return false;
    }
    // The whole body was read; only now are the fields moved across.
    currentLocation = std::move(read.currentLocation);
    items = std::move(read.items);
    records = std::move(read.records);
    goals = std::move(read.goals);
    shownTips = std::move(read.shownTips);
    showTips = read.showTips;
    noHelp = read.noHelp;
    persistentSounds = std::move(read.persistentSounds);
    cursorObjects = std::move(read.cursorObjects);
    reservedFlag = read.reservedFlag;
    hintProgress = read.hintProgress;
    ispyScenes = std::move(read.ispyScenes);
    gameFinished = read.gameFinished;
    journalTexts = std::move(read.journalTexts);
    reservedNumbers = std::move(read.reservedNumbers);
    reservedStrings = std::move(read.reservedStrings);
    reservedTriples = std::move(read.reservedTriples);
    journalPages = std::move(read.journalPages);
    diaryOpen = read.diaryOpen;
    morphingFound = read.morphingFound;
    return true;
}

std::string& cGameProfile::GetVariable(const std::string& name) {
    // The name splits at the first dot: "hall.door.open" is the variable "door.open" in the record
    // "hall". operator[] creates the record and variable when missing.
    const size_t dot = name.find('.');
    if (dot == std::string::npos)
        return records[currentLocation].variables[name];
    return records[name.substr(0, dot)].variables[name.substr(dot + 1)];
}

void cGameProfile::Reset() {
    noHelp = false;
    // currentLocation is cleared first. The defaults written below use scoped names, so they land
    // in the "global" and "gpanel" records.
    currentLocation.clear();
    items.clear();
    records.clear();
    goals.clear();
    shownTips.clear();
    showTips = true;
    persistentSounds.clear();
    reservedTriples.clear();
    reservedNumbers.clear();
    journalTexts.clear();
    journalPages.clear();
    diaryOpen = false;
    morphingFound = 0;
    cursorObjects.clear();
    hintProgress = 1.0f;
    ispyScenes.clear();
    gameFinished = false;
    GetVariable("global.show_help") = "true";
    GetVariable("global.ce_mode") = "false";
    GetVariable("gpanel.panel_visible") = "true";
}

void cGameProfile::AddItemCount(const std::string& item, int32_t delta, const std::string& before) {
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->name != item)
            continue;
        it->count += delta;
        // Only exactly zero removes the item: a held count of 1 with a delta of -2 leaves -1.
        if (it->count == 0)
            items.erase(it);
        // Returning right away matters because erase invalidated it.
        return;
    }
    // An item not held with a delta of zero or less changes nothing.
    if (delta <= 0)
        return;
    // For items a, b, c with before "b", the result is a, item, b, c. When before names no held
    // item, find_if gives end and the item goes last.
    const auto place = before.empty() ? items.end() : std::find_if(items.begin(), items.end(), [&](const Item& held) {
        return held.name == before;
    });
    items.insert(place, {item, delta});
}

void cGameProfile::SetCurrentLocation(const std::string& location) {
    if (location.empty()) {
        // The current location stays as it was.
        KLOG(kLogInfo, "Empty location");
        return;
    }
    currentLocation = location;
}

cLocationRecord* cGameProfile::FindRecord(const std::string& location) {
    const auto found = records.find(location);
    return found != records.end() ? &found->second : nullptr;
}

cLocationRecord& cGameProfile::FindOrAddRecord(const std::string& location) {
    return records[location];
}

void cGameProfile::SaveLocationObjects(const std::string& location, const std::string& prefix, cGameObject* root) {
    cLocationRecord& record = FindOrAddRecord(location);
    // The record counts as stored, and its aliases as known, because this walk rebuilds them from
    // the scene.
    record.stored = true;
    record.aliasesKnown = true;
    for (cGameObject* child : root->node.children) {
        // Paths grow one name per level: under prefix "door", the child "handle" becomes
        // "door.handle". The top call passes an empty prefix.
        const std::string path = prefix.empty() ? child->name : prefix + "." + child->name;
        // An alias maps a bare name to its full path; two scriptable objects with the same name
        // keep the later path.
        if (child->properties.GetProperty("scriptable") == "true")
            record.aliases[child->name] = path;
        cObjectState& state = record.objectStates[path];
        state.transform = child->transform.localMatrix;
        state.colour = child->transform.localColour;
        state.clickEnabled = IsClickEnabled(child);
        state.visible = child->properties.active;

        const bool holdsMesh = child->GetModel() && child->GetModel()->GetMeshInstance();
        // Model clips are saved only for children without a model or without a mesh instance.
        if (!holdsMesh) {
            const std::string clip = child->modelAnimation.GetCurrentName();
            if (!clip.empty()) {
                const float length = child->modelAnimation.GetLength(clip);
                const float time = child->modelAnimation.GetTime(clip);
                // Time is stored as a fraction of the clip's length: 1.5 in a 3-second clip is
                // saved as 0.5, and a zero length saves 0. The backward flag is always false for
                // these entries.
                record.modelAnimations[path] = {clip, length > 0.0f ? time / length : 0.0f,
                                                child->modelAnimation.IsAnyPlaying(), false};
            } else {
                // No current clip erases the entry, so a restore does not replay an old one.
                record.modelAnimations.erase(path);
            }
        }
        const std::string clip = child->animation.GetCurrentAnimationName();
        if (!clip.empty()) {
            const cAnimationPlayer* player = child->animation.GetPlayer();
            // The object clip keeps its own time unscaled. The playing and backward flags come
            // from the player, and both are false when there is no player.
            record.objectAnimations[path] = {clip, child->animation.GetOwnTime(), player && player->playing,
                                             player && !player->forward};
        } else {
            record.objectAnimations.erase(path);
        }
        // Depth-first: each child's subtree is saved right after the child itself.
        SaveLocationObjects(location, path, child);
    }
}

bool cGameProfile::RestoreLocationObjects(cLocationRecord& record, const std::string& prefix, cGameObject* root) {
    for (cGameObject* child : root->node.children) {
        const std::string path = prefix.empty() ? child->name : prefix + "." + child->name;
        if (const auto found = record.objectAnimations.find(path); found != record.objectAnimations.end()) {
            const cAnimationState& state = found->second;
            // Played first so the clip is current, then stopped if it was paused, then sought to,
            // so a paused clip comes back at its saved time.
            child->animation.Play(state.name);
            child->animation.SetForward(!state.backward);
            if (!state.playing)
                child->animation.StopAll();
            child->animation.SeekOwn(state.name, state.time);
        }
        if (const auto found = record.objectStates.find(path); found != record.objectStates.end()) {
            const cObjectState& state = found->second;
            // Only children with a saved state are touched; objects new since the save keep their
            // scene values.
            SetClickEnabled(child, state.clickEnabled);
            child->properties.active = state.visible;
            child->transform.localMatrix = state.transform;
            child->transform.localColour = state.colour;
            child->transform.localMatrixChanged = true;
            child->transform.localColourChanged = true;
        }
        if (const auto found = record.modelAnimations.find(path); found != record.modelAnimations.end()) {
            const cAnimationState& state = found->second;
            child->modelAnimation.Play(state.name);
            if (!state.playing)
                child->modelAnimation.Stop(state.name);
            // The saved value is the fraction written by SaveLocationObjects, handed back as the
            // position.
            child->modelAnimation.SetOwnPosition(state.name, state.time);
        }
        // Same depth-first order and path building as the save.
        RestoreLocationObjects(record, path, child);
    }
    return true;
}

void cGameProfile::SaveScenarioThreads(const std::string& location, cScenarioRunner& runner) {
    cLocationRecord& record = FindOrAddRecord(location);
    // A shorter save leaves nothing of the last one behind.
    record.threadData.SetSize(0);
    record.threadData.Seek(0, cStream::kSeekBegin);
    runner.SaveThreads(record.threadData);
}

bool cGameProfile::LoadScenarioThreads(const std::string& location, cScenarioRunner& runner) {
    cLocationRecord* record = FindRecord(location);
    if (!record || !record->stored)
        return false;
    // Rewound so the load starts at the blob's first byte, wherever an earlier save or load left
    // the position.
    record->threadData.Seek(0, cStream::kSeekBegin);
    return runner.LoadThreads(record->threadData);
}

void cGameProfile::StoreLocationState(cLocationForm* location) {
    cLocationRecord& record = FindOrAddRecord(location->name);
    record.time = location->locationTime;
    // A location without a sub-location list has nothing open.
    const cLocationForm* open = location->sublocations ? location->sublocations->openSublocation : nullptr;
    record.openSublocation =
        !location->leaving && open && open->GetState() != cGameForm::kDisappear ? open->name : std::string();
    // With no parent, the record keeps whatever parent name it held before.
    if (location->parentLocation)
        record.parentLocation = location->parentLocation->name;
    record.stored = true;
}

namespace {

// The record and the state of "location.path"; null when either is missing or there is no dot.
cObjectState* FindDottedState(cGameProfile& profile, const std::string& dotted) {
    const size_t dot = dotted.find('.');
    if (dot == std::string::npos)
        return nullptr;
    // "hall.door.handle" looks up the record "hall" and the exact path "door.handle".
    cLocationRecord* record = profile.FindRecord(dotted.substr(0, dot));
    if (!record)
        return nullptr;
    const auto found = record->objectStates.find(dotted.substr(dot + 1));
    return found != record->objectStates.end() ? &found->second : nullptr;
}

} // namespace

bool cGameProfile::SetObjectVisible(const std::string& dotted, bool visible) {
    cObjectState* state = FindDottedState(*this, dotted);
    if (!state)
        return false;
    state->visible = visible;
    // Full alpha as well, so the object shows at full opacity whatever alpha it was saved with.
    state->colour.a = 1.0f;
    return true;
}

bool cGameProfile::SetObjectEnabled(const std::string& dotted, bool enabled) {
    cObjectState* state = FindDottedState(*this, dotted);
    if (!state)
        return false;
    state->clickEnabled = enabled;
    return true;
}

bool cGameProfile::SetObjectAnimPlaying(const std::string& location, const std::string& animation, bool playing,
                                        bool resetTime) {
    cLocationRecord* record = FindRecord(location);
    if (!record)
        return false;
    // Both maps are walked, and entries match by clip name whatever their path.
    for (auto* animations : {&record->objectAnimations, &record->modelAnimations})
        for (auto& [path, state] : *animations)
            if (state.name == animation) {
                state.playing = playing;
                if (resetTime)
                    state.time = 0.0f;
            }
    // True whenever the record exists, even when no entry used the clip.
    return true;
}

void cGameProfile::SetObjectAnimForward(const std::string& location, const std::string& animation, bool forward) {
    cLocationRecord* record = FindRecord(location);
    if (!record)
        return;
    // Both maps: the object animations are where a restore applies the direction.
    for (auto* animations : {&record->objectAnimations, &record->modelAnimations})
        for (auto& [path, state] : *animations)
            if (state.name == animation)
                state.backward = !forward;
}

bool IsClickEnabled(cGameObject* object) {
    // A null object gives false.
    return object && object->properties.GetProperty("click_enable") == "true";
}

void SetClickEnabled(cGameObject* object, bool enabled) {
    // There is no null check here, so object must not be null.
    object->properties.SetProperty("click_enable", enabled ? "true" : "false");
}
