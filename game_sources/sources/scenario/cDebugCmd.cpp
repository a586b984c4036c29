// The "debug" command.
#include "sources/scenario/cDebugCmd.h"

#include "framework/cLog.h"
#include "scene/core/cGameObject.h"
#include "sources/framework/cGameProfile.h"
#include "sources/scenario/ScriptValues.h"

namespace {

// The lines carry the place script writers know them by.
constexpr const char* kSource = ".\\sources\\scenario\\commands\\misc_commands\\cDebugCmd";

const char* TrueFalse(bool value) {
    return value ? "true" : "false";
}

} // namespace

// Only items named "object" or "var" produce output; any other item name is skipped without a
// message. All the output is written here.
void cDebugCmd::Start() {
    cLog* log = cLog::Instance();
    for (const cScriptItem& item : items) {
        // An item without the thing to show has nothing to say.
        if (item.arguments.empty())
            continue;
        // Only the first argument of an item is used.
        const std::string& argument = item.Argument(0);
        if (item.name == "object") {
            cResolvedPath path;
            // The object path is resolved relative to the scope name of this command.
            ResolveObjectPath(argument, path, ScopeNameOf(this));
            if (path.object) {
                log->Report(kLogInfo, kSource, 22, "Object '%s'\n", argument.c_str());
                // "Visible" reports IsActive and "Enable" reports IsClickEnabled.
                log->Report(kLogInfo, kSource, 23, "Visible: %s\n", TrueFalse(path.object->IsActive()));
                log->Report(kLogInfo, kSource, 24, "Enable: %s\n", TrueFalse(IsClickEnabled(path.object)));
            } else {
                log->Report(kLogInfo, kSource, 28, "Object '%s' not found", argument.c_str());
            }
        } else if (item.name == "var") {
            std::string value;
            ReadVariable(this, argument, value);
            log->Report(kLogInfo, kSource, 35, "Variable '%s' = '%s'\n", argument.c_str(), value.c_str());
        }
    }
}

// The command finishes in the same step in which Start wrote the log.
int32_t cDebugCmd::Update() {
    return 1;
}

const char* cDebugCmd::GetTag() const {
    return "debug";
}
