// Monitor identity from sysfs EDID files and the desktop size from SDL.
#include "platform/Monitor.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <vector>

namespace plat {

namespace {

// Guards g_folder and g_desktop; it is held only while they are read or replaced, never during
// file reads or SDL calls.
std::mutex g_lock;
std::string g_folder;
// When set, GetDesktopMetrics answers with this instead of asking SDL.
std::optional<DesktopMetrics> g_desktop;

constexpr size_t kEdidBlock = 128;
// An EDID with every extension block fits easily; anything longer is not an EDID.
constexpr size_t kMaxEdid = 4096;

// Reads up to limit + 1 bytes, so an over-long file comes back longer than limit and the caller
// can tell: a 5000-byte edid gives 4097 bytes, which ParseEdid rejects. A file that cannot be
// opened gives "".
std::string ReadSmallFile(const std::filesystem::path& path, size_t limit) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    std::string data(limit + 1, '\0');
    file.read(data.data(), static_cast<std::streamsize>(data.size()));
    data.resize(static_cast<size_t>(file.gcount()));
    return data;
}

// Only the first 64 bytes are read, and the text runs up to the first CR or LF.
std::string FirstLine(const std::filesystem::path& path) {
    std::string text = ReadSmallFile(path, 64);
    return text.substr(0, text.find_first_of("\r\n"));
}

} // namespace

bool ParseEdid(const unsigned char* data, size_t size, MonitorDescription& out) {
    static const unsigned char kHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    if (!data || size < kEdidBlock || size > kMaxEdid || !std::equal(kHeader, kHeader + 8, data))
        return false;
    // Only the first 128-byte block is summed; its bytes must add to a multiple of 256.
    unsigned sum = 0;
    for (size_t i = 0; i < kEdidBlock; ++i)
        sum += data[i];
    if ((sum & 0xFF) != 0)
        return false;
    // Three letters of five bits each, 1 = 'A', big-endian in bytes 8 and 9; the product code little-endian.
    const unsigned maker = (unsigned(data[8]) << 8) | data[9];
    char letters[4] = {};
    for (int i = 0; i < 3; ++i) {
        // Shifts of 10, 5 and 0 take the letters in order: bytes 0x0C and 0x21 give 0x0C21, whose
        // fields are 3, 1 and 1, so "CAA". A field of 0 or above 26 fails the parse.
        const unsigned value = (maker >> (10 - 5 * i)) & 0x1F;
        if (value < 1 || value > 26)
            return false;
        letters[i] = static_cast<char>('A' + value - 1);
    }
    char id[16];
    // Bytes 10 = 0x34 and 11 = 0x12 give product 0x1234, printed as four hex digits: "CAA1234".
    std::snprintf(id, sizeof(id), "%s%04X", letters, unsigned(data[10]) | (unsigned(data[11]) << 8));
    // Only hardwareId and the sizes are written; driver keeps whatever out held.
    out.hardwareId = id;
    out.widthCm = data[21];
    out.heightCm = data[22];
    return true;
}

void SetDisplayDeviceFolder(const std::string& folder) {
    std::lock_guard hold(g_lock);
    g_folder = folder;
}

bool DescribeMonitor(MonitorDescription& out) {
    std::string folder;
    {
        std::lock_guard hold(g_lock);
        folder = g_folder.empty() ? "/sys/class/drm" : g_folder;
    }
    std::error_code error;
    std::vector<std::filesystem::path> connectors;
    // A folder that cannot be read yields no connectors, so the result is false.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        connectors.push_back(it->path());
    // directory_iterator gives no set order; sorting makes "first" mean first by path.
    std::sort(connectors.begin(), connectors.end());
    for (const auto& connector : connectors) {
        // Attached and active, as far as the driver says; a connector without these files counts as both.
        const std::string status = FirstLine(connector / "status");
        const std::string enabled = FirstLine(connector / "enabled");
        // A missing or empty file reads as "", which passes both tests.
        if ((!status.empty() && status != "connected") || (!enabled.empty() && enabled != "enabled"))
            continue;
        const std::string edid = ReadSmallFile(connector / "edid", kMaxEdid);
        MonitorDescription description;
        // Entries without an edid file read as empty and fail here, so they are skipped.
        if (!ParseEdid(reinterpret_cast<const unsigned char*>(edid.data()), edid.size(), description))
            continue;
        description.driver = connector.filename().string();
        // out is written only when a monitor is found.
        out = description;
        return true;
    }
    return false;
}

DesktopMetrics GetDesktopMetrics() {
    {
        std::lock_guard hold(g_lock);
        if (g_desktop)
            return *g_desktop;
    }
    DesktopMetrics metrics{1024, 768, 0, 0, 1024, 768};
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return metrics;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        metrics.width = mode.w;
        metrics.height = mode.h;
        metrics.workRight = mode.w;
        metrics.workBottom = mode.h;
    }
    SDL_Rect area;
    // Right and bottom are exclusive edges: usable bounds at y 32 with height 1048 give workTop 32
    // and workBottom 1080.
    if (SDL_GetDisplayUsableBounds(0, &area) == 0 && area.w > 0 && area.h > 0) {
        metrics.workLeft = area.x;
        metrics.workTop = area.y;
        metrics.workRight = area.x + area.w;
        metrics.workBottom = area.y + area.h;
    }
    return metrics;
}

void SetDesktopMetrics(const DesktopMetrics* metrics) {
    std::lock_guard hold(g_lock);
    // The metrics are copied, so the caller's struct need not outlive the call.
    if (metrics)
        g_desktop = *metrics;
    else
        g_desktop.reset();
}

} // namespace plat
