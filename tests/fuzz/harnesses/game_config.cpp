// Fuzz harness: a "game_config" document parsed and applied (texts, layout switches, store link, fonts, cursors).
#include "FuzzSupport.h"

#include "framework/XmlDocument.h"
#include "sources/framework/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    fuzz::InitDevice();
    cMemoryStream stream = fuzz::StreamOf(data, size);
    XmlDocument document;
    if (document.Load(stream))
        ApplyGameConfig(document.GetRoot());
    return 0;
}
