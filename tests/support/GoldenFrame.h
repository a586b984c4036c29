// Exact comparison of a drawn frame with a golden PNG kept next to the tests.
#pragma once

#include "platform/d3d9/DeviceSeams.h"

#include <string>

namespace testsupport {

// Compares the image with <goldenFolder>/<name>.png pixel for pixel. A missing golden is written and the test
// fails, so that someone looks at it; with KARVEL_UPDATE_GOLDEN set every golden is rewritten. On a difference
// the frame drawn is written as <name>.actual.png in the current folder.
void ExpectGoldenFrame(const std::string& goldenFolder, const std::string& name, const plat::Image& image);

} // namespace testsupport
