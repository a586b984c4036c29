// The root of one scenario state's command tree.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>

class cStateDeclaration : public cCommand {
public:
    // Loads the element's whole tree.
    cStateDeclaration(const std::string& name, const XmlNode& element);

    void Start() override;
    // 1: the state's children are evaluated whenever it runs.
    int32_t Update() override;
    void LoadItem(const XmlNode& element) override;
    // Never blocked, so blocking that climbs a tree stops below it.
    void SetBlocked(bool value) override;
    const char* GetTag() const override;

    std::string name;
};
