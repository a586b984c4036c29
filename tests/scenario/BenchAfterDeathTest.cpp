// The bench after a death test in the same program: a forked child that ends through exit runs the static
// destructors it inherited, and must not take the bench's data folder with it.
#include "bench/ScenarioBench.h"

#include "sources/framework/cLocationForm.h"
#include "sources/panels/cGamePanel.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace scenariotest {
namespace {

TEST(BenchAfterDeathTest, AForkedChildThatExitsLeavesTheBenchItsData) {
    {
        ScenarioBench bench;
        ASSERT_NE(bench.Panel(), nullptr);
    }
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // A fork shares the parent's statics; the child's exit runs their destructors.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(std::exit(3), ::testing::ExitedWithCode(3), "");
    GTEST_FLAG_SET(death_test_style, style);

    ScenarioBench bench;
    ASSERT_NE(bench.Panel(), nullptr);
    bench.Serve("loc", R"(<scenario><state name="startup"><mark name="a"/></state></scenario>)");
    cLocationForm* loc = bench.MakeLocation("loc");
    bench.Enter(loc);
    bench.Frame(0.1f);
    ASSERT_FALSE(bench.trace.empty());
    EXPECT_EQ(bench.trace.front(), "a");
}

} // namespace
} // namespace scenariotest
