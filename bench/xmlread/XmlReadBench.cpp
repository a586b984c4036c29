// Parsing scene-shaped and text-table-shaped XML into a tree with our reader against pugixml's load_buffer of
// the same bytes; the closing lines print the ratios (ours / pugixml) of the best times.
// Both readers are measured on resident memory: main keeps glibc from handing large blocks back to the system
// (by default every parse would map fresh pages for its buffers and pay a page fault per page, which made the
// figures compare page faults rather than parsers). The best times also count parses taken in turns after the
// benchmarks, so that both readers meet the same load on a shared machine.
#include "framework/XmlDocument.h"
#include "framework/XmlNode.h"
#include "framework/cMemoryStream.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

namespace {

// Kept to what our reader takes: one top element, double-quoted attributes, text only in leaf elements, a
// space or tab (never a line break) right after an element name, comments with spaces inside their markers.
std::string MakeScene(size_t targetSize) {
    std::mt19937 random(7);
    auto number = [&](int range) { return std::to_string(static_cast<int>(random() % range)); };
    auto real = [&](int range) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(random() % (range * 1000)) / 1000.0);
        return std::string(buffer);
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Scene layout, written by the editor -->\n"
                      "<Scene name=\"harbour_night\" version=\"3\" music=\"music\\harbour.ogg\" ambient=\"0.45\">\n";
    for (int layer = 0; xml.size() < targetSize; ++layer) {
        xml += "\t<Layer name=\"layer_" + std::to_string(layer) + "\" depth=\"" + std::to_string(layer * 10) +
               "\" parallax=\"" + real(2) + "\">\n";
        for (int object = 0; object < 40; ++object) {
            const std::string name = "obj_" + std::to_string(layer) + "_" + std::to_string(object);
            xml += "\t\t<Object name=\"" + name + "\" type=\"" + (random() % 3 ? "Sprite" : "HiddenItem") + "\" x=\"" +
                   real(1024) + "\" y=\"" + real(768) + "\" z=\"" + real(100) + "\" rotation=\"" + real(360) +
                   "\"\n\t\t\tscale=\"" + real(2) + "\" alpha=\"" + real(1) + "\" texture=\"textures\\" + name +
                   ".png\" visible=\"" + number(2) + "\" clickable=\"" + number(2) +
                   "\" hint=\"Look &amp; "
                   "find&#xA;the &quot;" +
                   name + "&quot;\">\n";
            if (object % 8 == 0)
                xml += "\t\t\t<!-- hotspot polygon for " + name + " -->\n";
            xml += "\t\t\t<Polygon>\n";
            for (int point = 0; point < 6; ++point)
                xml += "\t\t\t\t<Point x=\"" + real(1024) + "\" y=\"" + real(768) + "\"/>\n";
            xml += "\t\t\t</Polygon>\n\t\t\t<Animation name=\"idle\" loop=\"1\" speed=\"" + real(3) + "\">\n";
            for (int key = 0; key < 5; ++key)
                xml += "\t\t\t\t<Key time=\"" + real(10) + "\" value=\"" + real(1) + "\" curve=\"linear\"/>\n";
            xml += "\t\t\t</Animation>\n\t\t\t<Property name=\"sound\" value=\"sfx\\" + name + ".wav\"/>\n";
            xml += "\t\t\t<Script>on_click(&quot;" + name + "&quot;) &amp;&amp; score &lt; 10</Script>\n";
            xml += "\t\t</Object>\n";
        }
        xml += "\t</Layer>\n";
    }
    return xml + "</Scene>\n";
}

std::string MakeTextTable(size_t targetSize) {
    std::mt19937 random(11);
    static const char* const words[] = {"the",    "harbour", "lantern", "&amp;",   "key",   "&lt;b&gt;", "&lt;/b&gt;",
                                        "&quot;", "hidden",  "chest",   "captain", "found", "is",        "under",
                                        "a",      "you",     "cannot",  "open",    "it",    "yet",       "&apos;s"};
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Texts of the English version -->\n"
                      "<Texts language=\"en\">\n";
    for (int id = 0; xml.size() < targetSize; ++id) {
        if (id % 50 == 0)
            xml += "\t<!-- chapter " + std::to_string(id / 50) + " -->\n";
        xml += "\t<Text id=\"TXT_" + std::to_string(id) + "\" voice=\"voice\\line_" + std::to_string(id) +
               ".ogg\" speaker=\"Captain &amp; Crew\">";
        const int count = 4 + static_cast<int>(random() % 30);
        for (int w = 0; w < count; ++w) {
            if (w)
                xml += ' ';
            xml += words[random() % std::size(words)];
        }
        xml += "</Text>\n";
    }
    return xml + "</Texts>\n";
}

struct Input {
    const char* label;
    std::string bytes;
    cMemoryStream stream;
};

Input* Inputs() {
    static Input inputs[] = {{"scene", MakeScene(1800 * 1024), {}}, {"text table", MakeTextTable(500 * 1024), {}}};
    static bool filled = false;
    if (!filled) {
        for (Input& input : inputs)
            input.stream.Write(input.bytes.data(), static_cast<uint32_t>(input.bytes.size()));
        filled = true;
    }
    return inputs;
}

// Best single-parse times per input, for the closing ratio.
double g_oursSeconds[2];
double g_pugiSeconds[2];
size_t g_oursNodes[2];
size_t g_pugiNodes[2];

void RecordBest(double& best, std::chrono::steady_clock::duration elapsed) {
    const double seconds = std::chrono::duration<double>(elapsed).count();
    if (best == 0 || seconds < best)
        best = seconds;
}

// Elements and attributes of the tree, so both readers can be seen to have read the same document.
size_t CountNodes(const XmlNode& node) {
    size_t count = 1 + static_cast<size_t>(node.GetAttributeCount());
    for (const XmlNode* child = node.firstChild; child; child = child->next)
        count += CountNodes(*child);
    return count;
}

size_t CountNodes(const pugi::xml_node& node) {
    size_t count = node.type() == pugi::node_element ? 1 : 0;
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute())
        ++count;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        count += CountNodes(child);
    return count;
}

// One parse by each reader, timed to its best, with the nodes read counted outside the time. The document is
// destroyed outside the time too, for both. (The benchmark library's own per-iteration figures include both.)
void ParseOurs(int index) {
    Input& input = Inputs()[index];
    const auto start = std::chrono::steady_clock::now();
    input.stream.Seek(0, cStream::kSeekBegin);
    // The game's own path: the document copies the stream into memory, then parses it.
    XmlDocument document(input.stream);
    RecordBest(g_oursSeconds[index], std::chrono::steady_clock::now() - start);
    benchmark::DoNotOptimize(document.GetRoot().firstChild);
    g_oursNodes[index] = CountNodes(document.GetRoot());
}

void ParsePugixml(int index) {
    Input& input = Inputs()[index];
    const auto start = std::chrono::steady_clock::now();
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(input.bytes.data(), input.bytes.size());
    RecordBest(g_pugiSeconds[index], std::chrono::steady_clock::now() - start);
    benchmark::DoNotOptimize(result.status);
    g_pugiNodes[index] = result ? CountNodes(document) : 0;
}

void BM_Ours(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    state.SetLabel(Inputs()[index].label);
    for (auto _ : state)
        ParseOurs(index);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(Inputs()[index].bytes.size()));
}
BENCHMARK(BM_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Pugixml(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    state.SetLabel(Inputs()[index].label);
    for (auto _ : state)
        ParsePugixml(index);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(Inputs()[index].bytes.size()));
}
BENCHMARK(BM_Pugixml)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Large blocks from the heap rather than fresh mappings (32 MiB is the most glibc takes), and no trimming.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // More parses taken in turns, so that a busy stretch of a shared machine falls on both readers alike rather
    // than on whichever benchmark ran during it.
    for (int round = 0; round < 100; ++round) {
        for (int i = 0; i < 2; ++i) {
            if (g_oursSeconds[i] > 0 && g_pugiSeconds[i] > 0) {
                ParseOurs(i);
                ParsePugixml(i);
            }
        }
    }
    // Best parse times: ours over pugixml's, so below 1 means faster than pugixml.
    for (int i = 0; i < 2; ++i) {
        if (g_oursSeconds[i] > 0 && g_pugiSeconds[i] > 0)
            std::printf("%s (%zu KB, %zu / %zu nodes): ours / pugixml: %.2f  (%.2f ms vs %.2f ms)\n", Inputs()[i].label,
                        Inputs()[i].bytes.size() / 1024, g_oursNodes[i], g_pugiNodes[i],
                        g_oursSeconds[i] / g_pugiSeconds[i], g_oursSeconds[i] * 1e3, g_pugiSeconds[i] * 1e3);
    }
    return 0;
}
