// Fuzz harness: the skulls puzzle's graph from its places' and skulls' property texts. Lines of the input: one
// "id|siblings" per place, then a line "--", then one skull id per line.
#include "FuzzSupport.h"

#include "sources/minigames/SkullsLayout.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    std::vector<std::string> ids, siblings, skulls;
    bool inSkulls = false;
    std::string line;
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        line = text.substr(start, end - start);
        start = end + 1;
        if (line == "--") {
            inSkulls = true;
        } else if (inSkulls) {
            skulls.push_back(line);
        } else {
            const size_t bar = line.find('|');
            ids.push_back(line.substr(0, bar));
            siblings.push_back(bar == std::string::npos ? std::string() : line.substr(bar + 1));
        }
    }
    const cSkullsLayout layout = ReadSkullsLayout(ids, siblings, skulls);
    // Every neighbour id the reader kept indexes the places.
    for (const std::vector<int>& list : layout.neighbours)
        for (int id : list)
            if (id < 0 || id >= cSkullsLayout::kPlaceCount)
                __builtin_trap();
    return 0;
}
