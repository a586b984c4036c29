// The scenario bench.
#include "bench/ScenarioBench.h"
#include "bench/cTestStep.h"

#include "framework/XmlDocument.h"
#include "framework/XmlNode.h"
#include "framework/cMemoryStream.h"
#include "platform/DebugOutput.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"
#include "resource_man/cXmlResource.h"
#include "scene/core/cSceneManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cScreenFade.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/panels/cInventorySlot.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/ScriptValues.h"
#include "sources/scenario/cCommand.h"
#include "sources/scenario/cCommandFactory.h"
#include "sources/scenario/cScenarioManager.h"
#include "sources/scenario/cScenarioRunner.h"
#include "sources/scenario/cScenarioThread.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace scenariotest {

// The pointer is returned by reference, so the bench can aim it at its own trace and cMark can
// reach it without a bench pointer. It is null while no bench lives, and marks then write nothing.
std::vector<std::string>*& CurrentTrace() {
    static std::vector<std::string>* trace = nullptr;
    return trace;
}

namespace {

// "mark": writes its "name" into the bench's trace when it runs; finishes at once, so its children run.
class cMark : public cCommand {
public:
    void Start() override {
        if (CurrentTrace())
            CurrentTrace()->push_back(name);
    }
    int32_t Update() override { return 1; }
    const char* GetTag() const override { return "mark"; }
    // Only "name" is read here; the base Load handles the rest of the element.
    bool Load(const XmlNode& element) override {
        name = GetXmlAttribute(&element, "name", std::string());
        return cCommand::Load(element);
    }
    std::string name;
};

cCommand* CreateMark() {
    return new cMark();
}

// "bench_set": writes its "value" into the variable its "name" names.
class cBenchSet : public cCommand {
public:
    void Start() override { WriteVariable(this, name, value); }
    int32_t Update() override { return 1; }
    const char* GetTag() const override { return "bench_set"; }
    // Both attributes default to the empty text when absent.
    bool Load(const XmlNode& element) override {
        name = GetXmlAttribute(&element, "name", std::string());
        value = GetXmlAttribute(&element, "value", std::string());
        return cCommand::Load(element);
    }
    std::string name;
    std::string value;
};

cCommand* CreateBenchSet() {
    return new cBenchSet();
}

cCommand* CreateProbe() {
    return new cProbe();
}

} // namespace

// A function-local static exists from its first call, so probes can be registered whenever a
// scenario is loaded.
std::map<std::string, cProbe*>& cProbe::All() {
    static std::map<std::string, cProbe*> probes;
    return probes;
}

// An unknown id gives null rather than adding an entry.
cProbe* cProbe::Find(const std::string& id) {
    auto found = All().find(id);
    return found == All().end() ? nullptr : found->second;
}

// Load lets a later probe with the same id take over the entry. The check on "this" stops an older
// probe's deletion from dropping the newer probe's entry.
cProbe::~cProbe() {
    auto found = All().find(id);
    if (found != All().end() && found->second == this)
        All().erase(found);
}

void cProbe::Start() {
    ++starts;
}

// The interrupt is raised on every call, before the status is chosen; with no scope or no runner
// nothing is raised. The index stops at the last number, so "0 0 1" gives 0, 0, 1, 1, and so on.
// An empty script gives 1 at once, and only a status of 1 sets the result to "out".
int32_t cProbe::Update() {
    if (raiseInterrupt)
        if (cScenarioRunner* runner = scope ? scope->GetRunner() : nullptr)
            runner->interrupt = true;
    const int32_t status = script.empty() ? 1 : script[std::min(updates, script.size() - 1)];
    ++updates;
    if (status == 1)
        result = out;
    return status;
}

bool cProbe::Load(const XmlNode& element) {
    id = GetXmlAttribute(&element, "id", std::string());
    out = GetXmlAttribute(&element, "out", std::string());
    raiseInterrupt = GetXmlAttribute(&element, "interrupt", std::string()) == "true";
    // The numbers are read up to the first thing that is not an integer, so "0 x 1" gives just 0.
    std::istringstream numbers(GetXmlAttribute(&element, "updates", std::string()));
    for (int32_t value; numbers >> value;)
        script.push_back(value);
    // A probe is registered under its id even when the id is empty, and the last probe loaded with
    // an id wins.
    All()[id] = this;
    return cCommand::Load(element);
}

namespace {

// The objects the game panel and its inventory strip cannot do without, with three slots, and the house button the
// hidden-object command switches, as a data folder of the bench's own (declared once a process).
void DeclarePanelScene() {
    // The folder goes when the process that made it ends; resources may be read from it until then. A forked
    // child (a death test) inherits this static and runs its destructor when it calls exit: it leaves the folder
    // to its parent.
    static const struct Folder {
        // The folder is named by the process id, so test processes running side by side each write
        // their own folder.
        Folder()
            : owner(getpid()),
              path(std::filesystem::temp_directory_path() / ("scenario_bench_" + std::to_string(owner))) {}
        ~Folder() {
            if (getpid() != owner)
                return;
            // The error_code form of remove_all does not throw, so a failed removal cannot throw
            // out of a static's destructor at exit.
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        pid_t owner;
        std::filesystem::path path;
    } data;
    // A test that starts the services anew has a resource manager without the folder: it is declared again.
    cResourceHandle panel;
    panel.AssignScene("gamepanel");
    // Once the resource manager can find "gamepanel", the folder is already one of its sources and
    // nothing is written.
    if (panel)
        return;
    const std::filesystem::path& folder = data.path;
    std::filesystem::create_directories(folder);
    // The file is written anew on each declaration, and the three inventory slots are the ones the
    // panel's strip looks up.
    std::ofstream(folder / "bench.resource") << R"(<?xml version="1.0" encoding="utf-8"?>
<resources><resource name="gamepanel" type="scene_resource">
  <object name="inv_panel"><object name="mouse_over"/><object name="left"/><object name="right"/>
    <object name="cut_frame"><object name="center"/><object name="slots_parent">
      <inventory name="inventory_0"/><inventory name="inventory_1"/><inventory name="inventory_2"/>
    </object></object></object>
  <object name="minigame_panel"/><object name="ispy_panel"/><object name="house"/>
</resource></resources>
)";
    cResourceManager::Instance()->AddSource(folder.string());
}

} // namespace

// The first entry with the name gives the count; with no current profile the count is 0.
int32_t ItemCount(const std::string& item) {
    if (currentGameProfile)
        for (const cGameProfile::Item& entry : currentGameProfile->items)
            if (entry.name == item)
                return entry.count;
    return 0;
}

void SetItemCount(const std::string& item, int32_t count) {
    // Forgetting first keeps at most one entry per item, and a count of 0 is still pushed.
    ForgetItem(item);
    if (currentGameProfile)
        currentGameProfile->items.push_back({item, count});
}

void ForgetItem(const std::string& item) {
    if (currentGameProfile)
        std::erase_if(currentGameProfile->items, [&](const cGameProfile::Item& entry) { return entry.name == item; });
}

// The hook goes in first, so messages from starting the services and building the panel land in
// log. The profile is made current, the inventory type registered and the scene declared before
// the panel is built, because building it needs them.
ScenarioBench::ScenarioBench() {
    plat::SetDebugOutputHook([this](const char* text) { log.emplace_back(text); });
    cResourceManager::Instance();
    RegisterCommands();
    CurrentTrace() = &trace;
    profile = std::make_unique<cGameProfile>();
    currentGameProfile = profile.get();
    cSceneManager::Instance()->factory.Register("inventory", cObjectFactory::Create<cInventorySlot>);
    DeclarePanelScene();
    panel_ = std::make_unique<cGamePanel>(nullptr);
    // The bench has no fonts: the panel's tooltip text says so once, which is no concern of the scenario's.
    log.clear();
    input.Frame();
}

void ScenarioBench::RegisterCommands() {
    cCommandFactory::Instance()->AddNamedCreator("mark", &CreateMark);
    cCommandFactory::Instance()->AddNamedCreator("bench_set", &CreateBenchSet);
    cCommandFactory::Instance()->AddNamedCreator("probe", &CreateProbe);
    cTestStep::Register();
}

ScenarioBench::~ScenarioBench() {
    // A deleted location saves itself into the current profile: the bench's tests store by hand (Store).
    currentGameProfile = nullptr;
    // Popping from the back deletes locations in the reverse of their making, so a sub-location
    // made after its parent goes first.
    while (!locations_.empty())
        locations_.pop_back();
    // Loaded scenarios are forgotten before the served resources leave the table, so the next
    // bench loads its own text rather than this bench's scenarios.
    cScenarioManager::Instance()->Clear();
    for (auto& resource : resources_)
        resource->RemoveFromTable();
    resources_.clear();
    DropPanel();
    pendingLocation.clear();
    pendingTransitionScene.clear();
    // The screen fade can outlive the bench. It is put back to idle and its leavingLocation
    // cleared, because the locations it may point at were deleted above.
    if (cScreenFade::Exists()) {
        cScreenFade* fade = cScreenFade::Instance();
        fade->running = false;
        fade->startPending = false;
        fade->mode = cScreenFade::kIdle;
        fade->leavingLocation = nullptr;
    }
    currentGameProfile = nullptr;
    profile.reset();
    CurrentTrace() = nullptr;
    // The hook's lambda captures this bench, so it is removed before the bench is gone.
    plat::SetDebugOutputHook(nullptr);
}

std::unique_ptr<Scenario> ParseScenario(const std::string& name, const std::string& xml) {
    cMemoryStream stream;
    stream.Write(xml.data(), static_cast<uint32_t>(xml.size()));
    // The write leaves the position at the end, so the stream is rewound before the document reads
    // it.
    stream.Seek(0, cStream::kSeekBegin);
    XmlDocument document;
    document.Load(stream);
    auto scenario = std::make_unique<Scenario>();
    scenario->Load(name, document.GetRoot());
    return scenario;
}

void ScenarioBench::Serve(const std::string& name, const std::string& xml) {
    Serve(name, reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
}

void ScenarioBench::Serve(const std::string& name, const uint8_t* data, size_t size) {
    auto* stream = new cMemoryStream();
    // Empty data skips the write, leaving an empty stream that is still rewound and served.
    if (size)
        stream->Write(data, static_cast<uint32_t>(size));
    stream->Seek(0, cStream::kSeekBegin);
    // The resource stays in resources_ until the destructor takes it out of the table.
    auto resource = std::make_unique<cXmlResource>(
        name, cResourceSource(cSharedPtr<cStream>(stream), name + ".xml", std::string(), false));
    resource->AddToTable();
    resources_.push_back(std::move(resource));
}

cLocationForm* ScenarioBench::MakeLocation(const std::string& name, cLocationForm* parent) {
    locations_.push_back(std::make_unique<cLocationForm>(name, parent));
    cLocationForm* location = locations_.back().get();
    location->state = 2;
    // The newest child made under a parent becomes that parent's openSublocation.
    if (parent) {
        // A sub-location hangs in its parent's tree and is open over it.
        parent->sublocations->openSublocation = location;
    }
    return location;
}

cGameObject* ScenarioBench::AddObject(cLocationForm* location, const std::string& name, cGameObject* parent) {
    auto* object = new cGameObject(name, parent ? parent : location);
    object->properties.SetProperty("scriptable", "true");
    // Shown with a tooltip: the game logic keeps such objects visible and clickable when it registers them.
    object->properties.SetProperty("tooltip", "true");
    object->properties.SetProperty("click_enable", "true");
    object->properties.active = true;
    // Only the location's name and the object's name are recorded, not the parent, so Rebuild
    // remakes every object directly under the location.
    objects_.emplace_back(location->name, name);
    return object;
}

void ScenarioBench::Enter(cLocationForm* location) {
    location_ = location;
    cScenarioRunner& runner = location->logic->runner;
    // The scenario is bound before any saved threads load. A record is created on first use by
    // operator[], and it is not stored until Store runs.
    runner.Bind();
    cLocationRecord& record = profile->records[location->name];
    if (record.stored) {
        record.threadData.Seek(0, cStream::kSeekBegin);
        // When stored threads load, the location resumes from them and "startup" is not run.
        // Otherwise "startup" is selected, old threads are cleared, and one Update runs its
        // commands at once.
        if (runner.LoadThreads(record.threadData))
            return;
    }
    if (runner.scenario)
        runner.scenario->SelectState("startup");
    runner.threads.clear();
    runner.Update();
}

void ScenarioBench::DropPanel() {
    // The panel leaves its options window to whoever holds it.
    cGameForm* options = panel_ ? panel_->optionsWindow : nullptr;
    panel_.reset();
    delete options;
}

void ScenarioBench::Click(const std::string& object, const std::string& heldItem, bool zoom) {
    // The click is only set up here; the next Frame consumes it and then clears it, so a click
    // lasts one frame.
    cGameLogic& logic = *location_->logic;
    logic.clickThisFrame = true;
    logic.lensTarget = zoom;
    logic.clickedName = object;
    if (panel_)
        panel_->inventoryPanel->selectedItem = heldItem;
}

bool ScenarioBench::ClickTaken() const {
    return location_->logic->clickTaken;
}

void ScenarioBench::Frame(float dt) {
    // The clock moves before the update, so timed commands see this frame's time. clickTaken is
    // cleared first, so ClickTaken reports this frame alone.
    input.Frame();
    location_->locationTime += dt;
    cGameLogic& logic = *location_->logic;
    logic.clickTaken = false;
    logic.runner.Update();
    logic.clickedName.clear();
    logic.clickThisFrame = false;
    logic.lensTarget = false;
}

void ScenarioBench::Store() {
    cLocationRecord& record = profile->records[location_->name];
    // The record's stream is rewound and written over from the start, and the stored flag is what
    // Enter checks.
    record.threadData.Seek(0, cStream::kSeekBegin);
    location_->logic->runner.SaveThreads(record.threadData);
    record.stored = true;
}

cLocationForm* ScenarioBench::Rebuild(const std::function<void(cLocationForm*)>& beforeEnter) {
    // The name, clock and this location's objects are copied before everything is cleared. Every
    // location is deleted, not only this one, and scenarios are reloaded from the served text. For
    // example, a location with "door" at clock 5 s comes back with a new "door" at 5 s and resumes
    // its threads if Store ran.
    const std::string name = location_->name;
    const float time = location_->locationTime;
    std::vector<std::pair<std::string, std::string>> objects;
    for (const auto& entry : objects_)
        if (entry.first == name)
            objects.push_back(entry);
    // Deleting the location would save it over what the test planted in the profile: Store is the bench's save.
    currentGameProfile = nullptr;
    locations_.clear();
    currentGameProfile = profile.get();
    objects_.clear();
    cScenarioManager::Instance()->Clear();
    cLocationForm* location = MakeLocation(name);
    location->locationTime = time;
    for (const auto& entry : objects)
        AddObject(location, entry.second);
    if (beforeEnter)
        beforeEnter(location);
    Enter(location);
    return location;
}

std::string& ScenarioBench::Variable(const std::string& name) {
    return profile->GetVariable(name);
}

// Each thread is wrapped in brackets, with ";" after each frame, so two frames give "[a;b;]". A
// frame with no current command adds only ";".
std::string ScenarioBench::Describe() const {
    std::string text;
    for (const auto& thread : location_->logic->runner.threads) {
        text += "[";
        for (const auto& frame : thread->frames) {
            if (frame.current)
                frame.current->Describe(text);
            text += ";";
        }
        text += "]";
    }
    return text;
}

} // namespace scenariotest
