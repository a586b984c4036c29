// The scenario bench: a location over objects made in code, scenario text served as an "xml" resource, clicks
// with a held item, frames with the location's clock set by hand, presses through the injected input, the log
// and a trace of what the commands did.
#pragma once

#include "FakeInput.h"
#include "sources/scenario/cCommand.h"

#include <functional>
#include <map>

#include <memory>
#include <string>
#include <vector>

class Scenario;
class cGameObject;
class cGamePanel;
class cGameProfile;
class cLocationForm;
class cXmlResource;

namespace scenariotest {

// "probe": a command whose Update returns the numbers of its "updates" in turn (the last one repeats; none: 1),
// finishing with the result "out"; "interrupt"="true" raises the runner's interrupt in each Update. Found by
// "id".
class cProbe : public cCommand {
public:
    ~cProbe() override;
    void Start() override;
    int32_t Update() override;
    const char* GetTag() const override { return "probe"; }
    bool Load(const XmlNode& element) override;

    static cProbe* Find(const std::string& id);

    std::string id;
    std::string out;
    std::vector<int32_t> script;
    bool raiseInterrupt = false;
    size_t starts = 0;
    size_t updates = 0;

private:
    static std::map<std::string, cProbe*>& All();
};

class ScenarioBench {
public:
    // Makes a current profile, the game panel and the resource manager, and registers the "mark" command: its
    // "name" goes into the trace each time it runs.
    ScenarioBench();
    ~ScenarioBench();
    ScenarioBench(const ScenarioBench&) = delete;
    ScenarioBench& operator=(const ScenarioBench&) = delete;

    // Registers the bench's test commands ("mark", "bench_set", "probe") with the factory.
    static void RegisterCommands();

    // Serves the text as the "xml" resource of that name (replacing an earlier one).
    void Serve(const std::string& name, const std::string& xml);
    void Serve(const std::string& name, const uint8_t* data, size_t size);
    // A location form (a sub-location under parent); it is working (state 2) unless told otherwise.
    cLocationForm* MakeLocation(const std::string& name, cLocationForm* parent = nullptr);
    // A scriptable, click-enabled, visible object under parent (the location when null).
    cGameObject* AddObject(cLocationForm* location, const std::string& name, cGameObject* parent = nullptr);
    // Binds the location's scenario and starts it: saved threads when its record was stored, else "startup".
    void Enter(cLocationForm* location);
    // The location form that Frame steps (the last one entered).
    cLocationForm* Location() const { return location_; }

    // The next frame carries a click on the object (empty: a press on nothing) with that item on the cursor; a
    // zoom click is one on an object that leads into a sub-location.
    void Click(const std::string& object, const std::string& heldItem = std::string(), bool zoom = false);
    // The game panel, on a scene of the objects it requires; DropPanel deletes it, as before the first location.
    cGamePanel* Panel() const { return panel_.get(); }
    void DropPanel();

    // Whether the last frame's click was taken by a click command.
    bool ClickTaken() const;
    // Advances the location's clock by dt and steps its scenario once.
    void Frame(float dt);

    // Stores the location's threads and states in its record, as leaving it does.
    void Store();
    // Deletes the location, forgets every loaded scenario and builds the location again from the profile;
    // beforeEnter runs on the new location just before its scenario is bound.
    cLocationForm* Rebuild(const std::function<void(cLocationForm*)>& beforeEnter = {});

    // The profile's variable ("scope.name").
    std::string& Variable(const std::string& name);
    // Every thread's frames with the Describe text of the command each waits at.
    std::string Describe() const;

    std::vector<std::string> trace;
    std::vector<std::string> log;
    testsupport::FakeInput input;
    std::unique_ptr<cGameProfile> profile;

private:
    std::unique_ptr<cGamePanel> panel_;
    std::vector<std::unique_ptr<cLocationForm>> locations_;
    std::vector<std::unique_ptr<cXmlResource>> resources_;
    cLocationForm* location_ = nullptr;
    // Objects made for each location, by name, so Rebuild can make them again.
    std::vector<std::pair<std::string, std::string>> objects_;
};

// A scenario loaded from the text, bound to nothing.
std::unique_ptr<Scenario> ParseScenario(const std::string& name, const std::string& xml);

// The current profile's count of the item (0 when it has none); SetItemCount replaces its entry (kept even at 0);
// ForgetItem removes the entry.
int32_t ItemCount(const std::string& item);
void SetItemCount(const std::string& item, int32_t count);
void ForgetItem(const std::string& item);

// The bench's "mark" trace, shared with the command that writes it.
std::vector<std::string>*& CurrentTrace();

} // namespace scenariotest
