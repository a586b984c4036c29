// Scenarios: loading states from XML, binding to a location, selecting states and the saved state record.
#include "sources/scenario/Scenario.h"

#include "framework/BinaryArchive.h"
#include "framework/XmlNode.h"
#include "framework/cLog.h"
#include "platform/BinaryReader.h"
#include "platform/BinaryWriter.h"
#include "resource_man/cXmlResource.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/scenario/cCommandFactory.h"

Scenario::Scenario() = default;

Scenario::~Scenario() = default;

void Scenario::Load(cXmlResource& resource) {
    // The resource's name becomes the scenario's name and scope name.
    Load(resource.GetName(), resource.GetDocument().GetRoot());
}

void Scenario::Load(const std::string& resourceName, const XmlNode& root) {
    name = resourceName;
    scopeName = name;
    cCommandFactory* factory = cCommandFactory::Instance();
    // The factory's loadingScenario names this scenario while its states are built and is restored
    // afterwards, so a load started during another leaves the outer name in place.
    const std::string outerScenario = factory->loadingScenario;
    factory->loadingScenario = name;
    for (const XmlNode* element = root.firstChild; element; element = element->next) {
        // Each child element of the root becomes one state, keyed by its "name" attribute.
        const std::string stateName = GetXmlAttribute(element, "name", std::string());
        auto declaration = std::make_unique<cStateDeclaration>(stateName, *element);
        declaration->SetScope(this);
        // A later state of the same name replaces the earlier one, which nothing refers to yet.
        states[stateName] = std::move(declaration);
    }
    factory->loadingScenario = outerScenario;
}

void Scenario::Attach(cLocationForm* form) {
    // The location is set before any command attaches, so commands can reach it in OnAttach and
    // AttachDeep.
    location = form;
    for (auto& [stateName, declaration] : states) {
        // Each declaration's scope is set to this scenario again before it attaches.
        declaration->scope = this;
        declaration->OnAttach();
        for (cCommand* child : declaration->children)
            child->AttachDeep(this);
    }
}

void Scenario::Detach() {
    // The commands still reach the location while they detach: an event leaves its logic's list.
    for (auto& [stateName, declaration] : states) {
        // Each declaration detaches before its child commands do.
        declaration->OnDetach();
        for (cCommand* child : declaration->children)
            child->DetachDeep();
    }
    location = nullptr;
}

void Scenario::SelectState(const std::string& stateName) {
    // The flags of every state are reset, not only those of the state that was current.
    for (auto& [key, declaration] : states)
        declaration->ResetFlagsDeep();
    // An unknown name leaves no current state and is logged.
    current = FindState(stateName);
    stateLoadFailed = false;
    if (!current)
        KLOG(kLogError, "Scenario '%s' has no state '%s'", name.c_str(), stateName.c_str());
}

std::string Scenario::GetCurrentStateName() const {
    // Linear search by pointer through the map; empty when no state is current.
    if (current)
        for (const auto& [key, declaration] : states)
            if (declaration.get() == current)
                return key;
    return std::string();
}

cStateDeclaration* Scenario::FindState(const std::string& stateName) const {
    auto found = states.find(stateName);
    return found == states.end() ? nullptr : found->second.get();
}

cScenarioRunner* Scenario::GetRunner() const {
    // Null unless the scenario is bound to a location that has a logic.
    return location && location->logic ? &location->logic->runner : nullptr;
}

void Scenario::SaveState() {
    if (!currentGameProfile)
        return;
    // operator[] creates the record on the first save. Layout: u32 state count; per state a u32
    // name length, the name text and the declaration's data; then a u32 length and the text of the
    // current state's name.
    cLocationRecord& record = currentGameProfile->records[name];
    plat::BinaryWriter writer;
    writer.U32(static_cast<uint32_t>(states.size()));
    for (auto& [key, declaration] : states) {
        writer.U32(static_cast<uint32_t>(key.size()));
        writer.Text(key);
        declaration->Save(writer);
    }
    const std::string currentName = GetCurrentStateName();
    writer.U32(static_cast<uint32_t>(currentName.size()));
    writer.Text(currentName);
    // Rewritten from the start and not cut: bytes of an older, longer record stay behind and are never read.
    record.stateData.Seek(0, cStream::kSeekBegin);
    record.stateData.Write(writer.Data().data(), static_cast<uint32_t>(writer.Size()));
    // A successful save clears the failure flag left by a damaged load.
    stateLoadFailed = false;
}

void Scenario::LoadState() {
    if (!currentGameProfile)
        return;
    // No profile, no record or an empty record leaves every state as it is.
    auto found = currentGameProfile->records.find(name);
    // A record made on a first visit holds no states yet.
    if (found == currentGameProfile->records.end() || found->second.stateData.GetSize() == 0)
        return;
    cMemoryStream& stream = found->second.stateData;
    // The record is read from its start, matching how SaveState writes it.
    stream.Seek(0, cStream::kSeekBegin);
    std::string failure;
    std::string currentName;
    const bool read = ReadThroughReader(stream, [&](plat::BinaryReader& reader) {
        const uint32_t count = reader.Count(4);
        // The loop also stops as soon as the reader reports a failure.
        for (uint32_t i = 0; i < count && reader.Ok(); ++i) {
            const std::string stateName = reader.Text(reader.Count(1));
            if (!reader.Ok())
                break;
            cStateDeclaration* declaration = FindState(stateName);
            // A saved state this scenario does not declare, or data its declaration rejects, fails
            // the whole read.
            if (!declaration) {
                failure = "undeclared state '" + stateName + "'";
                return false;
            }
            if (!declaration->LoadState(reader)) {
                failure = "state '" + stateName + "' does not fit";
                return false;
            }
        }
        currentName = reader.Text(reader.Count(1));
        if (!reader.Ok())
            failure = "record cut short";
        return reader.Ok();
    });
    // On failure every state's flags are reset, including states read before the failure,
    // stateLoadFailed is set and current is left unchanged.
    if (!read) {
        KLOG(kLogError, "Scenario '%s': saved states damaged (%s), all flags reset", name.c_str(),
             failure.empty() ? "record cut short" : failure.c_str());
        for (auto& [key, declaration] : states)
            declaration->ResetFlagsDeep();
        stateLoadFailed = true;
        return;
    }
    // A successful read clears stateLoadFailed; current changes only when the saved name is
    // non-empty and declared, and otherwise stays as it was.
    stateLoadFailed = false;
    // An empty name means no state was current when the record was written.
    if (!currentName.empty())
        if (cStateDeclaration* declaration = FindState(currentName))
            current = declaration;
}
