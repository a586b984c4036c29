// The "delay" command.
#include "sources/scenario/cDelay.h"

#include "framework/XmlNode.h"
#include "framework/cInputManager.h"
#include "platform/BinaryReader.h"
#include "platform/BinaryWriter.h"
#include "platform/CLocaleNumbers.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cObjectFader.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/ScriptValues.h"

#include <cstring>

// Without a bound location, the start time is 0.
void cDelay::Start() {
    cLocationForm* location = BoundLocation();
    startTime = location ? static_cast<double>(location->locationTime) : 0.0;
}

// The argument is resolved on every call, so a "#" variable can change while the command waits.
// With "click", the command finishes in the frame in which mouse button 0 goes down.
int32_t cDelay::Update() {
    std::string value;
    ResolveArgument(argument, value, this);
    if (value == "click")
        return cInputManager::Instance()->GetRecord(cInputManager::kMouse).WentDown(0) ? 1 : 0;
    const float seconds = static_cast<float>(plat::ParseDoubleC(value.c_str()));
    cLocationForm* location = BoundLocation();
    // For example, a start time of 10.0 with a value of 1.5 finishes once the location's time
    // reaches 11.5.
    if (seconds > 0.0f) {
        const double now = location ? static_cast<double>(location->locationTime) : startTime;
        return now - startTime >= seconds ? 1 : 0;
    }
    // A value of zero waits until IsIdle reports true. It then clears the fader's waits, if the
    // location has a fader.
    if (seconds == 0.0f) {
        if (!IsIdle())
            return 0;
        if (location && location->fader)
            location->fader->ClearWaits();
        return 1;
    }
    return 0;
}

void cDelay::LoadItem(const XmlNode& element) {
    argument = GetXmlAttribute(&element, "name", std::string());
}

const char* cDelay::GetTag() const {
    return "delay";
}

// The start time is written as its raw bytes, ahead of the base state. LoadState must read the
// data back in the same order.
void cDelay::Save(plat::BinaryWriter& writer) {
    uint8_t bytes[sizeof startTime];
    std::memcpy(bytes, &startTime, sizeof bytes);
    writer.Bytes(bytes);
    cCommand::Save(writer);
}

// If the read fails, false is returned and startTime keeps its old value.
bool cDelay::LoadState(plat::BinaryReader& reader) {
    uint8_t bytes[sizeof startTime];
    if (!reader.Read(bytes, sizeof bytes))
        return false;
    std::memcpy(&startTime, bytes, sizeof bytes);
    return cCommand::LoadState(reader);
}
