// Fuzz harness: a location's saved scenario states and threads. The first two bytes say where the state record
// ends and the thread record begins; a fixed scenario is entered over them and run for 30 frames.
#include "bench/ScenarioBench.h"

#include "platform/DebugOutput.h"

#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"

#include <cstddef>
#include <cstdint>

namespace {

const char* const kScenario = R"(<scenario>
  <state name="startup">
    <bench_set name="x" value="1"><state name="main"/></bench_set>
  </state>
  <state name="main">
    <click>
      <delay result="a"><item name="2"/><mark name="delay done"/></delay>
      <call result="b"><item name="sub"/><mark name="call done"/></call>
      <thread result="c"><item name="run" arg="t"/><delay><item name="1"/><mark name="thread done"/></delay></thread>
      <thread result="d"><item name="kill" arg="t"/></thread>
      <thread result="e"><item name="is_working" arg="t"/><state result="true" name="startup"/></thread>
    </click>
    <event name="bell"><delay><item name="click"/></delay></event>
  </state>
  <state name="sub"><delay><item name="1.5"/><call><item name="sub2"/></call></delay></state>
  <state name="sub2"><delay><item name="0.5"/></delay></state>
</scenario>)";

} // namespace

namespace {

void Run(const uint8_t* data, size_t size) {
    scenariotest::ScenarioBench bench;
    bench.Serve("loc", kScenario);
    size_t split = 0;
    if (size >= 2) {
        split = static_cast<size_t>(data[0] | (data[1] << 8));
        data += 2;
        size -= 2;
    }
    if (split > size)
        split = size;
    cLocationRecord& record = bench.profile->records["loc"];
    record.stateData.Write(data, static_cast<uint32_t>(split));
    record.threadData.Write(data + split, static_cast<uint32_t>(size - split));
    record.stored = true;
    bench.Enter(bench.MakeLocation("loc"));
    const char* const clicks[] = {"a", "b", "c", "d", "e", ""};
    for (int frame = 0; frame < 30; ++frame) {
        bench.Click(clicks[frame % 6]);
        bench.input.Button(0, frame % 3 == 0);
        bench.Frame(0.25f);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Run(data, size);
    // The bench hands the log back to stderr when it goes; the harnesses keep it silent.
    plat::SetDebugOutputHook([](const char*) {});
    return 0;
}
