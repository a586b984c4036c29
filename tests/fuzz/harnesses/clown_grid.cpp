// Fuzz harness: the clown board's grid rows read from an XML file, then the guard and step rules over the cells.
#include "FuzzSupport.h"

#include "framework/XmlDocument.h"
#include "sources/minigames/ClownBoard.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    cMemoryStream stream = fuzz::StreamOf(data, size);
    XmlDocument document;
    if (!document.Load(stream))
        return 0;
    std::vector<cClownCell> cells;
    ReadClownGrid(document.GetRoot(), cells);
    FindClownCell(cells, 's');
    FindClownCell(cells, 'f');
    // The rules over a bounded corner of the board: every pair, every facing.
    const size_t count = std::min<size_t>(cells.size(), 48);
    for (size_t a = 0; a < count; ++a)
        for (size_t b = 0; b < count; ++b)
            for (int facing = 0; facing < 4; ++facing)
                IsStepAllowed(cells[a], cells[b], IsCellGuardedBy(cells[b], cells[a], facing + int(cells[a].kind)));
    return 0;
}
