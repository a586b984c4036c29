// Fuzz harness: the zlib archiver method's decompression.
#include "FuzzSupport.h"

#include "resource_man/cZlibArchiver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    cMemoryStream source = fuzz::StreamOf(data, size);
    cMemoryStream target;
    cZlibArchiver archiver;
    archiver.Decompress(source, target);
    return 0;
}
