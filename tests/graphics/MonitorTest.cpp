// The monitor description: EDID parsing, the choice of connector, and the log lines the device writes.
#include "GraphicsFixture.h"
#include "cTempFolder.h"

#include <filesystem>
#include <fstream>

namespace gfxtest {
namespace {

// A base EDID block: "DEL", product 0x40F2, 52 x 29 cm, with its checksum.
std::string MakeEdid(unsigned char widthCm = 52, unsigned char heightCm = 29) {
    // The block is 128 bytes, all zero except the fields set below.
    std::string edid(128, '\0');
    // The fixed header occupies bytes 0 to 7, and ParseEdid rejects the block when it differs.
    const unsigned char header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    for (int i = 0; i < 8; ++i)
        edid[i] = static_cast<char>(header[i]);
    // Each letter takes five bits, 4, 5 and 12 for D, E and L, so (4 << 10) | (5 << 5) | 12 =
    // 0x10AC, stored high byte first in bytes 8 and 9.
    const unsigned maker = (4u << 10) | (5u << 5) | 12u; // D E L
    edid[8] = static_cast<char>(maker >> 8);
    edid[9] = static_cast<char>(maker & 0xFF);
    // The product code is stored low byte first, 0xF2 then 0x40, and reads back as 40F2 in the
    // hardware id.
    edid[10] = static_cast<char>(0xF2);
    edid[11] = static_cast<char>(0x40);
    // Bytes 21 and 22 hold the width and height in centimetres.
    edid[21] = static_cast<char>(widthCm);
    edid[22] = static_cast<char>(heightCm);
    unsigned sum = 0;
    for (int i = 0; i < 127; ++i)
        sum += static_cast<unsigned char>(edid[i]);
    // The last byte makes all 128 bytes add up to 0 mod 256. If the first 127 sum to 0x1234, 0x34
    // is left and 256 - 0x34 = 0xCC is written. The outer % 256 turns a sum already at zero into 0
    // rather than 256.
    edid[127] = static_cast<char>((256 - sum % 256) % 256);
    return edid;
}

// SetUp points the display-device lookup at a temporary folder. Connector writes one folder per
// connector holding its status, enabled and edid files.
class MonitorTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        plat::SetDisplayDeviceFolder(folder_.Path().string());
    }
    void Connector(const std::string& name, const std::string& status, const std::string& edid,
                   const std::string& enabled = "enabled") {
        std::filesystem::create_directories(folder_ / name);
        std::ofstream(folder_ / name / "status") << status << "\n";
        std::ofstream(folder_ / name / "enabled") << enabled << "\n";
        std::ofstream(folder_ / name / "edid", std::ios::binary) << edid;
    }

    cTempFolder folder_{"karvel_drm_"};
};

TEST(EdidTest, ParsesIdentityAndSizeAndRejectsDamagedBlocks) {
    const std::string edid = MakeEdid();
    plat::MonitorDescription monitor;
    ASSERT_TRUE(plat::ParseEdid(reinterpret_cast<const unsigned char*>(edid.data()), edid.size(), monitor));
    EXPECT_EQ("DEL40F2", monitor.hardwareId);
    EXPECT_EQ(52, monitor.widthCm);
    EXPECT_EQ(29, monitor.heightCm);

    std::string damaged = edid;
    damaged[30] = 1; // checksum no longer adds up
    EXPECT_FALSE(plat::ParseEdid(reinterpret_cast<const unsigned char*>(damaged.data()), damaged.size(), monitor));
    // A block one byte short of full is rejected.
    EXPECT_FALSE(plat::ParseEdid(reinterpret_cast<const unsigned char*>(edid.data()), 127, monitor));
    std::string header = edid;
    header[1] = 0;
    EXPECT_FALSE(plat::ParseEdid(reinterpret_cast<const unsigned char*>(header.data()), header.size(), monitor));
}

// Three connectors each fail one check: disconnected, empty EDID, or disabled. Of the two that
// pass, the log must name card0-eDP-1 with its 34 x 19 size.
TEST_F(MonitorTest, TheFirstConnectedEnabledDisplayWithAnEdidIsLogged) {
    Connector("card0-DP-1", "disconnected", MakeEdid(10, 10));
    Connector("card0-HDMI-A-1", "connected", "");
    Connector("card0-HDMI-A-2", "connected", MakeEdid(20, 20), "disabled");
    Connector("card0-eDP-1", "connected", MakeEdid(34, 19));
    Connector("card1-VGA-1", "connected", MakeEdid(40, 30));
    cDirectXGraphics::Instance();
    EXPECT_TRUE(Logged("Monitor: DEL40F2"));
    EXPECT_TRUE(Logged("Driver: card0-eDP-1"));
    EXPECT_TRUE(Logged("Size: 34 x 19"));
}

TEST_F(MonitorTest, WithoutAnEdidNothingIsLogged) {
    Connector("card0-HDMI-A-1", "connected", "");
    // 128 bytes of 0x01 do not form a valid block, so with no parseable EDID none of the three
    // lines appears.
    Connector("card0-DP-1", "connected", std::string(128, '\x01'));
    cDirectXGraphics::Instance();
    EXPECT_FALSE(Logged("Monitor:"));
    EXPECT_FALSE(Logged("Driver:"));
    EXPECT_FALSE(Logged("Size:"));
}

} // namespace
} // namespace gfxtest
