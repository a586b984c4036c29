#include "platform/DebugOutput.h"

#include <cstdio>
#include <mutex>

namespace plat {

namespace {
std::mutex g_mutex;
std::function<void(const char*)> g_hook;
} // namespace

void OutputDebugText(const char* text) {
    std::lock_guard lock(g_mutex);
    if (g_hook) {
        g_hook(text);
        return;
    }
    std::fputs(text, stderr);
}

void SetDebugOutputHook(std::function<void(const char*)> hook) {
    std::lock_guard lock(g_mutex);
    g_hook = std::move(hook);
}

} // namespace plat
