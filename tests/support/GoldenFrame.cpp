/*
 * Writes the golden PNG when it is absent or when an update is asked for, and otherwise reads it
 * back and compares every pixel with the image. All differences are counted, but only the first
 * one is reported, with its position and both colours. The drawn image is saved next to the report
 * so it can be compared by eye.
 */
#include "GoldenFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace testsupport {

void ExpectGoldenFrame(const std::string& goldenFolder, const std::string& name, const plat::Image& image) {
    const std::string path = goldenFolder + "/" + name + ".png";
    // Only the variable's presence matters: any value, even an empty one, turns on rewriting.
    const bool update = std::getenv("KARVEL_UPDATE_GOLDEN") != nullptr;
    if (update || !std::filesystem::exists(path)) {
        std::filesystem::create_directories(goldenFolder);
        ASSERT_TRUE(plat::WritePng(path, image)) << path;
        // In update mode a written golden passes quietly; a golden written only because it was
        // absent still fails the test.
        if (!update)
            ADD_FAILURE() << "golden frame " << path << " was missing and has been written: look at it";
        return;
    }
    plat::Image golden;
    ASSERT_TRUE(plat::ReadPng(path, golden)) << path;
    ASSERT_EQ(golden.width, image.width) << name;
    ASSERT_EQ(golden.height, image.height) << name;
    size_t differing = 0, first = 0;
    // The sizes were asserted equal above, so the indices line up; `differing++ == 0` is true only
    // at the first mismatch, so `first` keeps that index while the count goes on.
    for (size_t i = 0; i < image.pixels.size(); ++i)
        if (image.pixels[i] != golden.pixels[i] && differing++ == 0)
            first = i;
    if (differing) {
        const std::string actual = name + ".actual.png";
        plat::WritePng(actual, image);
        ADD_FAILURE() << name << ": " << differing << " pixels differ from the golden frame; first at ("
                      << first % image.width << ", " << first / image.width << "): 0x" << std::hex
                      << image.pixels[first] << " instead of 0x" << golden.pixels[first] << std::dec
                      << "; the frame drawn is in " << actual;
    }
}

} // namespace testsupport
