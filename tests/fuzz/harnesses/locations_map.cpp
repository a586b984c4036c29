// Fuzz harness: the locations map's "locations_map" XML read into its records.
#include "FuzzSupport.h"

#include "framework/XmlDocument.h"
#include "sources/panels/cLocationsMap.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    cMemoryStream stream = fuzz::StreamOf(data, size);
    XmlDocument document;
    if (!document.Load(stream))
        return 0;
    // Without a map no record names an object.
    for (const cLocationsMap::Record& record : ReadLocationsMapRecords(document.GetRoot(), nullptr))
        if (record.object)
            __builtin_trap();
    return 0;
}
