// Fuzz harness: the strategy guide's page records read from an XML file.
#include "FuzzSupport.h"

#include "framework/XmlDocument.h"
#include "sources/bonus/cStrategyGuideForm.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    cMemoryStream stream = fuzz::StreamOf(data, size);
    XmlDocument document;
    if (!document.Load(stream))
        return 0;
    std::vector<cStrategyGuidePage> pages;
    ReadStrategyGuide(document.GetRoot(), pages);
    if (pages.size() > size_t(cStrategyGuideForm::kMaxRecord) + 1)
        __builtin_trap();
    return 0;
}
