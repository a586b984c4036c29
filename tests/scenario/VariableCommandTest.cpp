// The variable commands: compare_variable, set_variables and switch_variable.
#include "bench/ScenarioBench.h"

#include "sources/framework/cLocationForm.h"
#include "sources/scenario/cCompareVariable.h"

#include <gtest/gtest.h>

namespace scenariotest {
namespace {

class VariableCommandTest : public ::testing::Test {
protected:
    // The location is always "loc", so variables written under "loc." before this call are seen by
    // the startup body, which runs inside Enter.
    void Enter(const std::string& body) {
        bench.Serve("loc", "<scenario><state name=\"startup\">" + body + "</state></scenario>");
        bench.Enter(bench.MakeLocation("loc"));
    }
    // Each mark is followed by a space, so a trace holding only "T" reads "T ".
    std::string Marks() {
        std::string text;
        for (const std::string& mark : bench.trace)
            text += mark + " ";
        return text;
    }

    ScenarioBench bench;
};

struct CompareCase {
    const char* name;
    const char* items;
    bool answer;
};

class Compare : public VariableCommandTest, public ::testing::WithParamInterface<CompareCase> {};

// The items name the location's variables with "#". A number against the empty text compares as
// numbers, so "0" != "" is false, while a word against it compares as text. Every item must hold,
// and no items at all counts as true.
TEST_P(Compare, Answers) {
    bench.Variable("loc.v") = "10";
    bench.Variable("loc.w") = "Word";
    bench.Variable("loc.zero") = "0";
    bench.Variable("loc.nine") = "9";
    Enter(std::string("<compare_variable>") + GetParam().items +
          R"(<mark name="T" result="true"/><mark name="F" result="false"/></compare_variable>)");
    // The result attributes let only one of the two marks run, so the trace is exactly "T " or "F
    // ".
    EXPECT_EQ(GetParam().answer ? "T " : "F ", Marks());
}

INSTANTIATE_TEST_SUITE_P(
    Variable, Compare,
    ::testing::Values(CompareCase{"NumericGreater", R"(<item name="#v > 2"/>)", true},
                      CompareCase{"WordIsCaseSensitive", R"(<item name="#w==word"/>)", false},
                      CompareCase{"WordEqual", R"(<item name="#w==Word"/>)", true},
                      CompareCase{"ZeroAtLeastMinusOne", R"(<item name="#zero>=-1"/>)", true},
                      CompareCase{"TwoVariablesNumeric", R"(<item name="#nine<#v"/>)", true},
                      CompareCase{"NotEqualNothingNumeric", R"(<item name="#zero!="/>)", false},
                      CompareCase{"NotEqualNothingText", R"(<item name="#w!="/>)", true},
                      CompareCase{"TwoItemsBothHold", R"(<item name="#v>=10"/><item name="#w!=x"/>)", true},
                      CompareCase{"TwoItemsOneFails", R"(<item name="#v>=10"/><item name="#w==x"/>)", false},
                      CompareCase{"NoItems", "", true},
                      CompareCase{"SingleEqualsIsFalse", R"(<item name="#v=10"/>)", false},
                      CompareCase{"NoOperatorIsFalse", R"(<item name="#v"/>)", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Kind 0 is a "#" name, with the hash dropped from the text. Kind 1 is digits and dots with at
// least one digit, so "1.2.3" is 1 but "." is not. Kind 2 is all else, including the empty text, a
// sign and an exponent; the text of kinds 1 and 2 is left unchanged.
TEST_F(VariableCommandTest, ClassifyOperand) {
    struct {
        const char* text;
        int32_t kind;
        const char* after;
    } cases[] = {{"", 2, ""},     {"#v", 0, "v"},    {"12", 1, "12"}, {"1.2.3", 1, "1.2.3"},
                 {"-3", 2, "-3"}, {"1e5", 2, "1e5"}, {".", 2, "."},   {"word", 2, "word"}};
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(c.kind, cCompareVariable::ClassifyOperand(text)) << c.text;
        EXPECT_EQ(c.after, text);
    }
}

TEST_F(VariableCommandTest, AnInvalidOperatorIsLoggedAtLoad) {
    Enter(R"(<compare_variable><item name="#v=10"/></compare_variable>)");
    // The bench clears its log after building, so the single line is the one written while the
    // scenario loaded.
    ASSERT_EQ(1u, bench.log.size());
    EXPECT_NE(std::string::npos, bench.log[0].find("Error: Scenario 'loc': compare_variable '#v=10' has no valid "
                                                   "operator; it is false"))
        << bench.log[0];
}

TEST_F(VariableCommandTest, SetVariablesWithHashOnEitherSide) {
    bench.Variable("loc.src") = "copied";
    bench.Variable("global.c") = "";
    Enter(R"(<set_variables><item name="#a" arg="#src"/><item name="b" arg="#a"/><item name="global.c" arg="lit"/>
        <item name="nowhere.d" arg="x"/></set_variables>)");
    // "#a" and the unscoped "b" both land under "loc.", and the arg "#src" reads loc.src where
    // "lit" is taken as it stands.
    EXPECT_EQ("copied", bench.Variable("loc.a"));
    // A later assignment sees an earlier one.
    EXPECT_EQ("copied", bench.Variable("loc.b"));
    EXPECT_EQ("lit", bench.Variable("global.c"));
}

TEST_F(VariableCommandTest, SwitchVariableRunsTheChildrenOfItsValue) {
    bench.Variable("loc.s") = "two";
    // The item names the variable to switch on. A mark runs when its comma list of results holds
    // the value "two". The unfiltered mark does not run while the value is non-empty.
    Enter(R"(<switch_variable><item name="s"/><mark name="empty"/><mark name="one" result="one"/>
        <mark name="two" result="one,two"/></switch_variable>)");
    EXPECT_EQ("two ", Marks());
}

TEST_F(VariableCommandTest, SwitchVariableOnTheEmptyTextRunsTheUnfilteredChildren) {
    // "loc.s" is never set, so its value is empty and only the mark without a result runs.
    Enter(R"(<switch_variable><item name="s"/><mark name="empty"/><mark name="one" result="one"/></switch_variable>)");
    EXPECT_EQ("empty ", Marks());
}

} // namespace
} // namespace scenariotest
