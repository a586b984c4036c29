// The display as the operating system describes it: the monitor's identity and size from the EDID that the
// kernel's display driver exposes under /sys/class/drm, and the desktop's size and work area.
#pragma once

#include <string>

namespace plat {

struct MonitorDescription {
    // Manufacturer letters and product code, e.g. "DEL40F2".
    std::string hardwareId;
    // The connector the monitor hangs on, e.g. "card0-HDMI-A-1".
    std::string driver;
    // Maximum image size in centimetres (EDID bytes 21 and 22); 0 when the monitor does not say.
    int widthCm = 0;
    int heightCm = 0;
};

// The first connected, enabled connector (in name order) with a valid EDID; false when there is none.
bool DescribeMonitor(MonitorDescription& out);
// The folder searched for connectors; empty restores /sys/class/drm (tests point it at a fixture).
void SetDisplayDeviceFolder(const std::string& folder);

// Parses one EDID block: checks its length, header and checksum, and reads the identity and size.
bool ParseEdid(const unsigned char* data, size_t size, MonitorDescription& out);

struct DesktopMetrics {
    int width = 0;
    int height = 0;
    // The usable part of the desktop (without panels and docks).
    int workLeft = 0;
    int workTop = 0;
    int workRight = 0;
    int workBottom = 0;
};

// The primary display's size and work area; 1024x768 when no display is open.
DesktopMetrics GetDesktopMetrics();
// Replaces what GetDesktopMetrics answers (tests); null restores the display's own.
void SetDesktopMetrics(const DesktopMetrics* metrics);

} // namespace plat
