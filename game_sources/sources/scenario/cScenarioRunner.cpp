// The scenario runner: the per-frame schedule of a location's scenario threads and their saved form.
#include "sources/scenario/cScenarioRunner.h"

#include "framework/BinaryArchive.h"
#include "framework/cLog.h"
#include "framework/cMemoryStream.h"
#include "platform/BinaryReader.h"
#include "platform/BinaryWriter.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cScenarioManager.h"
#include "sources/scenario/cScenarioThread.h"
#include "sources/scenario/cThreadCmd.h"

#include <algorithm>
#include <string_view>

namespace {

// A 32-bit length and then the bytes. LoadThreads reads this back with Count(1) and Text.
void WriteText(plat::BinaryWriter& writer, const std::string& text) {
    writer.U32(static_cast<uint32_t>(text.size()));
    writer.Text(text);
}

// A command is stored as its index path from GetCommandPath: a 32-bit count, then each index as a
// signed 32-bit value.
void WritePath(plat::BinaryWriter& writer, cCommand* command) {
    std::vector<int32_t> path;
    cCommand::GetCommandPath(command, path);
    writer.U32(static_cast<uint32_t>(path.size()));
    for (int32_t index : path)
        writer.I32(index);
}

// Reads a count and that many indices. The result is false if the reader ran out of bytes at any
// point, including partway through the indices.
bool ReadPath(plat::BinaryReader& reader, std::vector<int32_t>& path) {
    const uint32_t count = reader.Count(4);
    path.resize(count);
    for (int32_t& index : path)
        index = reader.I32();
    return reader.Ok();
}

// A null root is saved as an empty name. LoadThreads accepts that only for a lone frame whose path
// is empty.
std::string StateNameOf(cCommand* root) {
    return root ? static_cast<cStateDeclaration*>(root)->name : std::string();
}

} // namespace

cScenarioRunner::cScenarioRunner() = default;

cScenarioRunner::~cScenarioRunner() {
    // The scenario belongs to the manager and outlives this runner, so it is detached from the
    // location before the threads are destroyed.
    if (scenario)
        scenario->Detach();
    threads.clear();
}

void cScenarioRunner::Bind() {
    // The location is registered under the empty name before its scriptable objects, and both
    // happen before the scenario is attached.
    AddParentItem(std::string(), location);
    CollectScriptableObjects(location, location);
    // A first visit gets its record here, so that what "startup" writes into its variables is kept.
    if (currentGameProfile)
        currentGameProfile->records.try_emplace(location->name);
    // The scenario is keyed by location name. A first visit loads it; later visits reuse the same
    // object and its flags.
    scenario = cScenarioManager::Instance()->GetScenario(location->name);
    if (scenario)
        scenario->Attach(location);
    else
        KLOG(kLogWarning, "Location '%s' has no scenario", location->name.c_str());
}

void cScenarioRunner::RemoveThread(cScenarioThread* thread) {
    // Matches by identity. A pointer that is not in the list is ignored.
    auto found = std::find_if(threads.begin(), threads.end(), [thread](const auto& t) { return t.get() == thread; });
    if (found != threads.end())
        threads.erase(found);
}

void cScenarioRunner::Update() {
    if (!location)
        return;
    // The walk uses an index rather than an iterator because a step can add or erase threads and
    // so invalidate iterators.
    size_t i = 0;
    while (i < threads.size()) {
        cScenarioThread* thread = threads[i].get();
        // A thread that finished, or that KillThread or SwitchState marked since its last step, is
        // dropped without stepping. The index stays put, so the next thread now sits at i.
        if (thread->IsFinished() || thread->killed) {
            threads.erase(threads.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            stepping = thread;
            thread->Step();
            // The step may have removed other threads; the walk goes on after this one.
            auto found =
                std::find_if(threads.begin(), threads.end(), [thread](const auto& t) { return t.get() == thread; });
            if (found != threads.end()) {
                // The thread is found again because erasures before it shift its index. Example:
                // the thread at index 3 kills the one at index 1 and Update erases it; it is then
                // found at 2, and the walk continues at 3.
                i = static_cast<size_t>(found - threads.begin());
                if (thread->killed) {
                    // Killed during its own step: what it waited in is freed before it goes.
                    thread->Abort();
                    threads.erase(found);
                } else {
                    ++i;
                }
            }
        }
        // An interrupt, or the location leaving kWorking, stops the walk. Threads not yet reached
        // wait for the next frame.
        if (interrupt)
            break;
        if (location->GetState() != cGameForm::kWorking)
            break;
    }
    // Every uninterrupted frame starts a fresh thread on the current state, provided the location
    // is no further than kWorking. A thread that ends its step waiting in a command stays in the
    // list, and later frames step it.
    if (!interrupt && location->GetState() <= cGameForm::kWorking && scenario && scenario->current) {
        threads.push_back(std::make_unique<cScenarioThread>(location, scenario->current));
        cScenarioThread* thread = threads.back().get();
        stepping = thread;
        thread->Step();
        if (thread->killed)
            thread->Abort();
        if (thread->IsFinished() || thread->killed)
            RemoveThread(thread);
    }
    // Both are reset so that calls between frames see no stepped thread, and so an interrupt
    // affects one frame only.
    stepping = nullptr;
    interrupt = false;
}

void cScenarioRunner::KillThreads() {
    for (auto it = threads.begin(); it != threads.end();) {
        // The stepped thread is still on the call stack inside Step. Erasing it here would destroy
        // the object being run, so Update removes it afterwards.
        if (it->get() == stepping) {
            ++it;
            continue;
        }
        (*it)->Abort();
        it = threads.erase(it);
    }
}

// Matching threads are only marked; Update aborts and removes them. The owner's flags, and all
// flags below it, are cleared so nothing under the thread command still counts as blocked or
// processing.
void cScenarioRunner::KillThread(const std::string& name) {
    for (auto& thread : threads) {
        cThreadCmd* owner = thread->owner;
        if (!owner || owner->threadName != name)
            continue;
        thread->killed = true;
        owner->blocked = false;
        owner->processing = false;
        for (cCommand* child : owner->children)
            child->ResetFlagsDeep();
    }
}

// A killed thread still counts as working until Update removes it.
bool cScenarioRunner::IsThreadWorking(const std::string& name) const {
    for (const auto& thread : threads)
        if (thread->owner && thread->owner->threadName == name)
            return true;
    return false;
}

// Only the state that later frames' fresh threads start in changes. Threads already running carry
// on in their own states.
void cScenarioRunner::SwitchState(const std::string& stateName) {
    if (scenario)
        if (cStateDeclaration* declaration = scenario->FindState(stateName)) {
            scenario->current = declaration;
            return;
        }
    KLOG(kLogError, "Scenario '%s': switch to unknown state '%s', threads ended",
         scenario ? scenario->name.c_str() : "", stateName.c_str());
    // An unknown name ends every thread except the stepped one. The current state stays as it was,
    // so the next frame starts a fresh thread on it again.
    KillThreads();
    // The stepped thread is still inside its step; Update removes it once the step is over.
    if (stepping)
        stepping->killed = true;
}

void cScenarioRunner::RunOnRun() {
    RunStateSync("on_run");
}

void cScenarioRunner::RunStateSync(const std::string& stateName) {
    cStateDeclaration* declaration = scenario ? scenario->FindState(stateName) : nullptr;
    if (!declaration)
        return;
    // A temporary thread on the stack becomes the stepped thread, so FindState and CallState work
    // during the run. The previous one is restored afterwards, which lets calls nest.
    cScenarioThread thread(location, declaration);
    cScenarioThread* saved = stepping;
    stepping = &thread;
    cCommand* result = declaration->Run();
    stepping = saved;
    // A result other than null or the declaration means a command is left waiting, and that is
    // reported as fatal.
    if (result && result != declaration)
        cLog::Instance()->Report(kLogFatal, ".\\sources\\scenario\\Scenario.cpp", 382,
                                 "can't use any delay command in on_run");
}

void cScenarioRunner::SaveThreads(cMemoryStream& stream) {
    // Killed threads are removed first so they are never saved.
    threads.erase(std::remove_if(threads.begin(), threads.end(), [](const auto& t) { return t->killed; }),
                  threads.end());
    plat::BinaryWriter writer;
    if (!scenario) {
        // Nothing runs without a scenario; no threads load back as a fresh start.
        writer.U32(0);
    } else {
        // The layout is: thread count; then, for each thread, its frame count, each frame's state
        // name and current path, and finally the owner path. Example: one thread with one frame in
        // "intro", waiting at path [2,0], with no owner, writes 1, 1, 5, "intro", 2, 2, 0, 0.
        scenario->SaveState();
        writer.U32(static_cast<uint32_t>(threads.size()));
        for (const auto& thread : threads) {
            writer.U32(static_cast<uint32_t>(thread->frames.size()));
            for (const cScenarioThread::Frame& frame : thread->frames) {
                WriteText(writer, StateNameOf(frame.root));
                WritePath(writer, frame.current);
            }
            // An empty owner path is read back as a thread with no owner.
            WritePath(writer, thread->owner);
        }
    }
    stream.Write(writer.Data().data(), static_cast<uint32_t>(writer.Size()));
}

bool cScenarioRunner::LoadThreads(cMemoryStream& stream) {
    // An empty stream means there is nothing saved. The result is false with nothing logged.
    if (stream.GetSize() == 0)
        return false;
    // The starting size is kept so that a failed read removes only the threads added here.
    const size_t before = threads.size();
    std::string failure;
    const bool read = ReadThroughReader(stream, [&](plat::BinaryReader& reader) {
        const uint32_t count = reader.Count(8);
        if (!reader.Ok()) {
            failure = "thread count past the bytes";
            return false;
        }
        if (count > 0 && !scenario) {
            failure = "no scenario";
            return false;
        }
        // Saved threads point into the scenario's commands, so they are refused when the
        // scenario's saved states failed to load.
        if (count > 0 && scenario->stateLoadFailed) {
            failure = "saved states damaged";
            return false;
        }
        for (uint32_t t = 0; t < count; ++t) {
            // Each thread is created on the current state, and its frames are then replaced with
            // the ones read.
            threads.push_back(std::make_unique<cScenarioThread>(location, scenario->current));
            cScenarioThread& thread = *threads.back();
            const uint32_t frameCount = reader.Count(8);
            if (frameCount == 0) {
                failure = reader.Ok() ? "thread without frames" : "frame count past the bytes";
                return false;
            }
            thread.frames.resize(frameCount);
            for (cScenarioThread::Frame& frame : thread.frames) {
                const std::string stateName = reader.Text(reader.Count(1));
                std::vector<int32_t> path;
                if (!ReadPath(reader, path)) {
                    failure = "frame cut short";
                    return false;
                }
                frame.root = scenario->FindState(stateName);
                // An unknown state name is accepted only as a lone frame with an empty path. Both
                // pointers stay null, Step then does nothing, and IsFinished is true, so the next
                // Update removes the thread.
                if (!frame.root && (!path.empty() || frameCount > 1)) {
                    failure = "frame of unknown state '" + stateName + "'";
                    return false;
                }
                // An empty path means the frame was waiting at its root.
                frame.current = path.empty() ? frame.root : cCommand::FindCommandByPath(frame.root, path);
                if (!frame.current && frame.root) {
                    failure = "path outside state '" + stateName + "'";
                    return false;
                }
            }
            std::vector<int32_t> ownerPath;
            if (!ReadPath(reader, ownerPath)) {
                failure = "owner path cut short";
                return false;
            }
            if (!ownerPath.empty()) {
                // The owner is looked up from the bottom frame's root, and it must be a "thread"
                // command.
                cCommand* owner = cCommand::FindCommandByPath(thread.frames.front().root, ownerPath);
                if (!owner || std::string_view(owner->GetTag()) != "thread") {
                    failure = "owner is not a thread command";
                    return false;
                }
                thread.owner = static_cast<cThreadCmd*>(owner);
            }
        }
        return true;
    });
    if (!read) {
        KLOG(kLogError, "Location '%s': saved threads damaged (%s), starting afresh",
             location ? location->name.c_str() : "", failure.empty() ? "record cut short" : failure.c_str());
        // Threads added before the failure are dropped, and the threads that were already there
        // are kept.
        threads.resize(before);
        return false;
    }
    return true;
}

cCommand* cScenarioRunner::FindState(const std::string& stateName) const {
    // With an empty name, the result is the state the stepped thread is currently in. Without a
    // stepped thread, the empty name is looked up like any other.
    if (stateName.empty() && stepping)
        return stepping->frames.back().root;
    return scenario ? scenario->FindState(stateName) : nullptr;
}

void cScenarioRunner::CallState(const std::string& stateName) {
    // Without a scenario or a stepped thread the call does nothing. An unknown state name is
    // ignored too.
    if (!scenario || !stepping)
        return;
    if (cStateDeclaration* declaration = scenario->FindState(stateName))
        stepping->frames.push_back(cScenarioThread::Frame{declaration, declaration});
}

void cScenarioRunner::PopFrame() {
    // The bottom frame is never popped.
    if (stepping && stepping->frames.size() > 1)
        stepping->frames.pop_back();
}
