// Golden frame comparison for the device tests.
#include "DeviceFixture.h"
#include "GoldenFrame.h"

namespace d3dtest {

void ExpectGolden(const std::string& name, const plat::Image& image) {
    testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", name, image);
}

} // namespace d3dtest
