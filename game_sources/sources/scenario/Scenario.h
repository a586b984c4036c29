// A location's scenario: its named states, the state new threads start in, and the profile record of its flags.
#pragma once

#include "sources/scenario/cStateDeclaration.h"

#include <map>
#include <memory>
#include <string>

class XmlNode;
class cLocationForm;
class cScenarioRunner;
class cXmlResource;

class Scenario {
public:
    Scenario();
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // One state per child element of the document's root, named by its "name".
    void Load(cXmlResource& resource);
    void Load(const std::string& resourceName, const XmlNode& root);
    void Attach(cLocationForm* form);
    void Detach();
    // Clears every flag of every state; the named state becomes current (null when it is not declared).
    void SelectState(const std::string& stateName);
    std::string GetCurrentStateName() const;
    // The declaration of exactly that name, or null.
    cStateDeclaration* FindState(const std::string& stateName) const;
    // The flags of every state and the current state's name, into the record of the scenario's name.
    void SaveState();
    // Reads them back. A record that does not fit the states (an undeclared state, a tag that differs, a length
    // past the bytes) resets every flag, leaves the current state and is remembered as a failed load.
    void LoadState();
    // The runner of the bound location, or null while unbound.
    cScenarioRunner* GetRunner() const;

    std::string name;
    std::map<std::string, std::unique_ptr<cStateDeclaration>> states;
    cStateDeclaration* current = nullptr;
    std::string scopeName;
    cLocationForm* location = nullptr;
    // The last LoadState found a damaged record; saved threads cannot be trusted then.
    bool stateLoadFailed = false;
};
