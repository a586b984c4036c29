// The base of the commands that keep every "item" element they load: each an action and its arguments by
// position, and the check that an item carries the arguments its action reads.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>
#include <utility>
#include <vector>

// One "item" element: its "name" (the action) and every other attribute (name, value) in element order.
struct cScriptItem {
    std::string name;
    std::vector<std::pair<std::string, std::string>> arguments;
    // False when the item has fewer arguments than its action reads: it then acts as an unknown action.
    bool valid = true;

    // The argument at the index, or the empty text when there are fewer.
    const std::string& Argument(size_t index) const;
};

// Fills the item from the element.
void ReadScriptItem(const XmlNode& element, cScriptItem& item);
// Marks the item invalid, with one level-2 line naming the scenario, tag, action and the count needed, when it
// has fewer than needed arguments.
void CheckScriptItem(const cCommand& command, cScriptItem& item, size_t needed);

class cItemListCommand : public cCommand {
public:
    // Appends the element as an item, checked against ArgumentsNeeded.
    void LoadItem(const XmlNode& element) override;

    // How many arguments the action reads; a shorter item is damaged data.
    virtual size_t ArgumentsNeeded(const std::string& action) const;

    std::vector<cScriptItem> items;
};
