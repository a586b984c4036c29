// The debugger output: stderr, or a hook that tests install to see what was written; and the stand-ins' own
// lines, which reach the application's log at their level when it has installed a receiver.
#pragma once

#include <functional>

namespace plat {

void OutputDebugText(const char* text);

// Replaces where the debugger output goes; an empty function restores stderr.
void SetDebugOutputHook(std::function<void(const char*)> hook);

// The levels of the application's log.
enum class LogLevel { Information = 0, Warning = 1, Error = 2 };
// A line of a stand-in (without a line end): to the receiver, or to the debugger output when there is none.
void PlatformLog(LogLevel level, const char* text);
// The application's log takes the stand-ins' lines; an empty function gives them back to the debugger output.
void SetPlatformLogReceiver(std::function<void(LogLevel, const char*)> receiver);

} // namespace plat
