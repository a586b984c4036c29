// Fuzz harness: the archiver's decompression of pack entries; the first byte picks the method (stored or any
// registered one), the rest is the entry.
#include "FuzzSupport.h"

#include "resource_man/cArchiver.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    if (size == 0)
        return 0;
    cArchiver* archiver = cArchiver::Instance();
    std::vector<std::string> methods;
    archiver->GetMethodNames(methods);
    methods.push_back("unknown");
    cMemoryStream source = fuzz::StreamOf(data + 1, size - 1);
    cMemoryStream target;
    archiver->DecompressToMemory(source, target, methods[data[0] % methods.size()]);
    return 0;
}
