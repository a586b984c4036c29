// The debugger output: stderr, or a hook that tests install to see what was written.
#pragma once

#include <functional>

namespace plat {

void OutputDebugText(const char* text);

// Replaces where the debugger output goes; an empty function restores stderr.
void SetDebugOutputHook(std::function<void(const char*)> hook);

} // namespace plat
