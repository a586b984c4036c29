// Fuzz harness: the dialogue readers, the bytes read once as the "strings" text file and once as the "dialogs"
// file into one table.
#include "FuzzSupport.h"

#include "framework/XmlDocument.h"
#include "sources/framework/DialogReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    cMemoryStream stream = fuzz::StreamOf(data, size);
    XmlDocument document;
    if (!document.Load(stream))
        return 0;
    DialogTable dialogs;
    ReadStringsDialogs(document.GetRoot(), dialogs);
    ReadDialogsFile(document.GetRoot(), dialogs);
    return 0;
}
