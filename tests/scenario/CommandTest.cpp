// The command model: the execution state machine, result filters, the persisted flags and the tree paths.
#include "bench/ScenarioBench.h"

#include "platform/BinaryReader.h"
#include "platform/BinaryWriter.h"
#include "sources/framework/cGameProfile.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cCommandFactory.h"

#include <gtest/gtest.h>

namespace scenariotest {
namespace {

// Fixture that parses throwaway scenarios. Each Load assigns a new Scenario to the unique_ptr,
// which destroys the previous one, so pointers taken before a later Load no longer refer to live
// commands.
class CommandTest : public ::testing::Test {
protected:
    // A scenario of one state "s" holding the given commands, its declaration at hand.
    cStateDeclaration* Load(const std::string& body) {
        scenario = ParseScenario("loc", "<scenario><state name=\"s\">" + body + "</state></scenario>");
        return scenario->FindState("s");
    }
    // Execute's output pointer for the running command is discarded; only the returned status is
    // checked.
    int32_t Execute(cCommand* command) {
        cCommand* running = nullptr;
        return command->Execute(running);
    }
    // Looks a probe up by its id; the null check in StatusAndChildrenRun shows it can return null
    // when the body has no probe with that id.
    cProbe* P(const std::string& id) { return cProbe::Find(id); }

    ScenarioBench bench;
    std::unique_ptr<Scenario> scenario;
};

// One walk from the declaration: which probes ran and what the declaration returned.
struct WalkCase {
    const char* name;
    const char* body;
    // In the table, 3 means completed, 2 means skipped and 0 means still running.
    int32_t status;
    const char* started; // ids of the probes whose Start ran, in id order
};

class ExecuteWalk : public CommandTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(ExecuteWalk, StatusAndChildrenRun) {
    const WalkCase& c = GetParam();
    cStateDeclaration* state = Load(c.body);
    EXPECT_EQ(c.status, Execute(state));
    std::string started;
    // Ids missing from a body are skipped by the null check, so "started" lists only the probes
    // that exist and ran Start.
    for (const char* id : {"a", "b", "c", "d", "n", "p"})
        if (P(id) && P(id)->starts)
            started += id;
    EXPECT_EQ(c.started, started);
}

// In SkippedChildrenLetTheParentGoOn, p outputs "x", its child waits for "y" and is skipped, and
// the walk goes on to start n. A child with no filter matches only an empty result, so "x" skips
// it. With updates="2", p itself is skipped; with updates="3", p completes without visiting its
// children. A 0 keeps p running and n never starts.
INSTANTIATE_TEST_SUITE_P(
    Command, ExecuteWalk,
    ::testing::Values(
        WalkCase{"LeafCompletes", R"(<probe id="p"/>)", 3, "p"},
        WalkCase{"SkippedChildrenLetTheParentGoOn",
                 R"(<probe id="p" out="x"><probe id="c" result="y"/></probe><probe id="n"/>)", 3, "np"},
        WalkCase{"ResultPicksTheSecondChild",
                 R"(<probe id="p" out="b"><probe id="a" result="a"/><probe id="b" result="b"/></probe>)", 3, "bp"},
        WalkCase{"NoChildMatches",
                 R"(<probe id="p" out="c"><probe id="a" result="a"/><probe id="b" result="b"/></probe>)", 2, "p"},
        WalkCase{"FirstCompletingChildEndsTheWalk", R"(<probe id="a"/><probe id="b"/>)", 3, "a"},
        WalkCase{"UnfilteredChildNeverRunsAfterAResult", R"(<probe id="p" out="x"><probe id="c"/></probe>)", 2, "p"},
        WalkCase{"UpdateTwoSkipsTheChildren", R"(<probe id="p" updates="2"><probe id="c"/></probe><probe id="n"/>)", 3,
                 "np"},
        WalkCase{"UpdateThreeRunsNoChildren", R"(<probe id="p" updates="3"><probe id="c"/></probe><probe id="n"/>)", 3,
                 "p"},
        WalkCase{"RunningChildStopsTheWalk", R"(<probe id="p" updates="0"/><probe id="n"/>)", 0, "p"}),
    [](const auto& info) { return std::string(info.param.name); });

// Updates "0 0 0 1": Start runs once on the first Execute, and each call runs one Update. The
// final 1 completes the probe, which has no children, so Execute returns 3 and both flags are
// cleared.
TEST_F(CommandTest, StartRunsOnceWhileUpdateRuns) {
    Load(R"(<probe id="p" updates="0 0 0 1"/>)");
    cProbe* p = P("p");
    std::vector<int32_t> statuses;
    for (int i = 0; i < 4; ++i)
        statuses.push_back(Execute(p));
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 3}), statuses);
    EXPECT_EQ(1u, p->starts);
    EXPECT_EQ(4u, p->updates);
    EXPECT_FALSE(p->blocked || p->processing);
}

// A child that runs makes its ancestors hold; how it ends decides whether they are free again.
struct HoldCase {
    // The second value is b's closing Update: 1 frees its ancestor, 3 leaves it holding.
    const char* updates;
    bool parentHoldsAfter;
};

class HoldingAncestors : public CommandTest, public ::testing::WithParamInterface<HoldCase> {};

// While b runs it is both blocked and processing; its parent a is only blocked, and the
// declaration is never blocked. Executing the blocked a returns 2 without calling Start or Update
// again.
TEST_P(HoldingAncestors, FreedByOneKeptByThree) {
    cStateDeclaration* state =
        Load(std::string(R"(<probe id="a"><probe id="b" updates=")") + GetParam().updates + R"("/></probe>)");
    ASSERT_EQ(0, Execute(state));
    cProbe* a = P("a");
    cProbe* b = P("b");
    EXPECT_TRUE(a->blocked && !a->processing);
    EXPECT_TRUE(b->blocked && b->processing);
    EXPECT_FALSE(state->blocked);

    // A second thread meets the holding parent: skipped, nothing of it called.
    EXPECT_EQ(2, Execute(a));
    EXPECT_EQ(1u, a->starts);
    EXPECT_EQ(1u, a->updates);

    EXPECT_EQ(3, Execute(b));
    EXPECT_EQ(GetParam().parentHoldsAfter, a->blocked);
    EXPECT_FALSE(b->processing);
}

INSTANTIATE_TEST_SUITE_P(Command, HoldingAncestors, ::testing::Values(HoldCase{"0 1", false}, HoldCase{"0 3", true}));

// Blocking climbs from b but stops at the click: neither the click nor the probe above it is
// blocked. Calling SetBlocked on b does not reach the declaration either.
TEST_F(CommandTest, BlockingStopsAtAClickAndAtTheDeclaration) {
    cStateDeclaration* state = Load(R"(<probe id="a"><click><probe id="b" updates="0"/></click></probe>)");
    cProbe* b = P("b");
    EXPECT_EQ(0, Execute(b));
    cCommand* click = b->parent;
    EXPECT_TRUE(b->blocked);
    EXPECT_FALSE(click->blocked);
    EXPECT_FALSE(P("a")->blocked);
    b->SetBlocked(true);
    EXPECT_FALSE(state->blocked);
}

struct FilterCase {
    const char* filter;
    std::vector<std::string> tokens;
};

class ResultFilter : public CommandTest, public ::testing::WithParamInterface<FilterCase> {};

// Tokens split at commas and blanks, and empty tokens are dropped, so ", a ," gives just {"a"}.
// Matching compares whole tokens, so neither "" nor "a,b" matches.
TEST_P(ResultFilter, SplitsAtCommasAndBlanks) {
    Load(std::string(R"(<probe id="c" result=")") + GetParam().filter + R"("/>)");
    cProbe* c = P("c");
    c->ParseResultFilter();
    EXPECT_EQ(GetParam().tokens, c->resultFilter);
    for (const std::string& token : GetParam().tokens)
        EXPECT_TRUE(c->MatchesResult(token)) << token;
    EXPECT_FALSE(c->MatchesResult(""));
    EXPECT_FALSE(c->MatchesResult("a,b"));
}

INSTANTIATE_TEST_SUITE_P(Command, ResultFilter,
                         ::testing::Values(FilterCase{"a,b", {"a", "b"}}, FilterCase{"a, b", {"a", "b"}},
                                           FilterCase{"a  b", {"a", "b"}}, FilterCase{", a ,", {"a"}}));

// A "#" filter reads its variable at each match, so a changed value applies without parsing again.
TEST_F(CommandTest, VariableFilterFollowsItsVariable) {
    Load(R"(<probe id="c" result="#global.v"/>)");
    cProbe* c = P("c");
    bench.Variable("global.v") = "open";
    EXPECT_TRUE(c->MatchesResult("open"));
    bench.Variable("global.v") = "closed";
    EXPECT_TRUE(c->MatchesResult("closed"));
    EXPECT_FALSE(c->MatchesResult("open"));
    // A filter without a "result" runs only after an empty result.
    Load(R"(<probe id="d"/>)");
    EXPECT_TRUE(P("d")->MatchesResult(""));
    EXPECT_FALSE(P("d")->MatchesResult("open"));
}

// Describe shows only the first filter token ("door" from "door, box"), then the tag, then
// "processing" before "blocked". An event shows its name in parentheses.
TEST_F(CommandTest, DescribeNamesFilterTagAndFlags) {
    Load(R"(<probe id="c" result="door, box"/><event name="exit"/>)");
    std::string text;
    P("c")->Describe(text);
    EXPECT_EQ("result=door probe", text);
    P("c")->blocked = P("c")->processing = true;
    text.clear();
    P("c")->Describe(text);
    EXPECT_EQ("result=door probe processing blocked", text);
    text.clear();
    scenario->FindState("s")->children[1]->Describe(text);
    EXPECT_EQ("event(exit)", text);
}

// Builds the expected save bytes: for each command, the tag length as four little-endian bytes,
// the tag, a blocked byte and a processing byte. For example "thread" with {1, 0} gives 06 00 00
// 00, the six tag bytes, then 01 00.
std::vector<uint8_t> Record(std::initializer_list<std::pair<std::string, std::pair<int, int>>> commands) {
    std::vector<uint8_t> bytes;
    for (const auto& [tag, flags] : commands) {
        const uint32_t length = static_cast<uint32_t>(tag.size());
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(length >> (8 * i)));
        bytes.insert(bytes.end(), tag.begin(), tag.end());
        bytes.push_back(static_cast<uint8_t>(flags.first));
        bytes.push_back(static_cast<uint8_t>(flags.second));
    }
    return bytes;
}

TEST_F(CommandTest, SaveWritesEachCommandInPreOrderAndLoadsBack) {
    cStateDeclaration* state = Load(R"(<thread><event name="e"/></thread>)");
    cCommand* thread = state->children[0];
    thread->blocked = true;
    thread->children[0]->blocked = thread->children[0]->processing = true;
    plat::BinaryWriter writer;
    state->Save(writer);
    EXPECT_EQ(Record({{"state_declaration", {0, 0}}, {"thread", {1, 0}}, {"event", {1, 1}}}), writer.Data());

    // This Load destroys the first scenario; the writer keeps its own bytes, so they can still be
    // read.
    cStateDeclaration* copy = Load(R"(<thread><event name="e"/></thread>)");
    plat::BinaryReader reader(writer.Data().data(), writer.Size());
    EXPECT_TRUE(copy->LoadState(reader));
    EXPECT_TRUE(reader.Done());
    EXPECT_TRUE(copy->children[0]->blocked && !copy->children[0]->processing);
    EXPECT_TRUE(copy->children[0]->children[0]->blocked && copy->children[0]->children[0]->processing);

    // Another shape: the first record reads, the second tag differs and stops the load there.
    cStateDeclaration* other = Load(R"(<call><event name="e"/></call>)");
    plat::BinaryReader mismatch(writer.Data().data(), writer.Size());
    EXPECT_FALSE(other->LoadState(mismatch));
    // The first record takes 4 + 17 + 2 bytes ("state_declaration" is 17 characters). Then the
    // length and the six bytes of "thread" are read before the tag is compared with "call", so the
    // two flag bytes stay unread.
    EXPECT_EQ(4u + 17u + 2u + 4u + 6u, mismatch.Position());
    EXPECT_FALSE(other->children[0]->blocked);
}

TEST_F(CommandTest, PathHelpersAreInverses) {
    cStateDeclaration* state =
        Load(R"(<probe id="a"/><probe id="b"/><probe id="c"><probe id="d"/><probe id="e"/></probe>)");
    cCommand* grandchild = state->children[2]->children[1];
    std::vector<int32_t> path;
    cCommand::GetCommandPath(grandchild, path);
    // The path lists the innermost index first: child 1 of child 2 gives {1, 2}.
    EXPECT_EQ((std::vector<int32_t>{1, 2}), path);
    EXPECT_EQ(grandchild, cCommand::FindCommandByPath(state, path));
    for (cCommand* command : {static_cast<cCommand*>(state), state->children[0], state->children[2]}) {
        path.clear();
        cCommand::GetCommandPath(command, path);
        EXPECT_EQ(command, cCommand::FindCommandByPath(state, path));
    }
    // Paths that leave the tree, through an index past the children or a negative one, give null.
    EXPECT_EQ(nullptr, cCommand::FindCommandByPath(state, {2, 0}));
    EXPECT_EQ(nullptr, cCommand::FindCommandByPath(state, {3}));
    EXPECT_EQ(nullptr, cCommand::FindCommandByPath(state, {-1}));
}

// Five hundred nested probes must parse, execute to completion (3) and be destroyed with nothing
// written to the log.
TEST_F(CommandTest, DeepNestingLoadsRunsAndGoesQuietly) {
    std::string body;
    for (int i = 0; i < 500; ++i)
        body += "<probe>";
    for (int i = 0; i < 500; ++i)
        body += "</probe>";
    cStateDeclaration* state = Load(body);
    EXPECT_EQ(3, Execute(state));
    scenario.reset();
    EXPECT_TRUE(bench.log.empty());
}

} // namespace
} // namespace scenariotest
