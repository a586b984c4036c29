/*
 * Routes debugger text to stderr or a replacement hook, and log lines to a receiver or, lacking
 * one, to that output with a newline added. Each target has its own mutex, so a receiver may call
 * OutputDebugText.
 */
#include "platform/DebugOutput.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace plat {

namespace {
std::mutex g_outputMutex;
std::function<void(const char*)> g_hook;
// Its own lock: the receiver writes to the debugger output itself.
std::mutex g_receiverMutex;
std::function<void(LogLevel, const char*)> g_receiver;
} // namespace

void OutputDebugText(const char* text) {
    std::lock_guard lock(g_outputMutex);
    if (g_hook) {
        g_hook(text);
        return;
    }
    std::fputs(text, stderr);
}

void SetDebugOutputHook(std::function<void(const char*)> hook) {
    std::lock_guard lock(g_outputMutex);
    g_hook = std::move(hook);
}

void PlatformLog(LogLevel level, const char* text) {
    {
        std::lock_guard lock(g_receiverMutex);
        // The receiver runs under this lock, so calling PlatformLog or SetPlatformLogReceiver from
        // inside it would deadlock.
        if (g_receiver) {
            g_receiver(level, text);
            return;
        }
    }
    OutputDebugText((std::string(text) + "\n").c_str());
}

void SetPlatformLogReceiver(std::function<void(LogLevel, const char*)> receiver) {
    std::lock_guard lock(g_receiverMutex);
    g_receiver = std::move(receiver);
}

} // namespace plat
