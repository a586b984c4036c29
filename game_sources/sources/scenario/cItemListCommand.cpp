// Item lists of scenario commands.
#include "sources/scenario/cItemListCommand.h"

#include "framework/XmlNode.h"
#include "framework/cLog.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cCommandFactory.h"

// Past the end it returns a static empty string, so any index can be read without a check and the
// reference stays valid.
const std::string& cScriptItem::Argument(size_t index) const {
    static const std::string empty;
    return index < arguments.size() ? arguments[index].second : empty;
}

// Every attribute except "name" becomes an argument, in element order. The valid flag is set back
// to true so a reused item is checked afresh.
void ReadScriptItem(const XmlNode& element, cScriptItem& item) {
    item.name = GetXmlAttribute(&element, "name", std::string());
    item.arguments.clear();
    item.valid = true;
    for (const XmlNode* attribute = element.firstAttribute; attribute; attribute = attribute->next) {
        if (attribute->name.view() == "name")
            continue;
        item.arguments.emplace_back(std::string(attribute->name.view()), std::string(attribute->text.view()));
    }
}

void CheckScriptItem(const cCommand& command, cScriptItem& item, size_t needed) {
    if (item.arguments.size() >= needed)
        return;
    item.valid = false;
    // While loading, the command belongs to no scenario yet: the factory names the file being read.
    const std::string& scenario = command.scope ? command.scope->name : cCommandFactory::Instance()->loadingScenario;
    KLOG(kLogError, "Scenario '%s': '%s' item '%s' needs %zu arguments", scenario.c_str(), command.GetTag(),
         item.name.c_str(), needed);
}

// The item is appended before the check, so an invalid item keeps its place in the list and
// callers that test valid skip it.
void cItemListCommand::LoadItem(const XmlNode& element) {
    cScriptItem& item = items.emplace_back();
    ReadScriptItem(element, item);
    CheckScriptItem(*this, item, ArgumentsNeeded(item.name));
}

// The base needs no arguments, so every item is valid unless a subclass asks for more.
size_t cItemListCommand::ArgumentsNeeded(const std::string&) const {
    return 0;
}
