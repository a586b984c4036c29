// Test movies and in-memory movie resources.
#include "MovieTestSupport.h"

#include "framework/cMemoryStream.h"

#include <ogg/ogg.h>

#include <cstring>
#include <map>
#include <tuple>

namespace movietest {

// Only the length and the sound vary between recipes; the size is fixed at 64x48 and the rate at
// 10 frames a second. The name is set but is not part of the cache key in Encode.
MovieRecipe SmallMovie(float seconds, int audioRate, int audioChannels) {
    MovieRecipe recipe;
    recipe.name = "test";
    recipe.width = 64;
    recipe.height = 48;
    recipe.fps = 10;
    recipe.seconds = seconds;
    recipe.audioRate = audioRate;
    recipe.audioChannels = audioChannels;
    return recipe;
}

// The function-local static map keeps one encoding per key for the whole process, and the returned
// reference stays valid because std::map never moves its nodes on insert. The key is the size,
// fps, seconds (compared exactly as a float), audio rate, channel count and the alpha flag. A
// failed encode is reported through EXPECT_TRUE, but whatever bytes it left are still cached, so
// later calls with the same key return them without encoding again.
const std::vector<uint8_t>& Encode(const MovieRecipe& recipe, bool alphaCompanion) {
    using Key = std::tuple<int, int, int, float, int, int, bool>;
    static std::map<Key, std::vector<uint8_t>> cache;
    const Key key{recipe.width,     recipe.height,        recipe.fps,    recipe.seconds,
                  recipe.audioRate, recipe.audioChannels, alphaCompanion};
    auto found = cache.find(key);
    if (found == cache.end()) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(EncodeMovie(recipe, alphaCompanion, bytes));
        found = cache.emplace(key, std::move(bytes)).first;
    }
    return found->second;
}

// The resource reads the movie from a memory stream that holds its own copy of the bytes, so the
// caller's vector need not outlive this object.
MemoryMovie::MemoryMovie(const std::string& name, const std::vector<uint8_t>& bytes) {
    auto* memory = new cMemoryStream();
    memory->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Write leaves the position at the end, so the stream is rewound for the resource to read from
    // the first byte.
    memory->Seek(0, cStream::kSeekBegin);
    cSharedPtr<cStream> stream(memory);
    resource_ = std::make_unique<cOgvResource>(name, cResourceSource(stream, "", "", false));
    // The resource is entered in the tables under its name first, and only then does the handle
    // point at it.
    resource_->AddToTable();
    handle_.Set(resource_.get());
}

// Teardown runs in the reverse order of the constructor: the handle lets go before the resource
// leaves the tables. The unique_ptr frees the resource only after this body has run.
MemoryMovie::~MemoryMovie() {
    handle_.Release();
    resource_->RemoveFromTable();
}

// The whole input goes into one sync buffer sized to it. Each ogg_sync_pageout result of 1 yields
// one complete page. Any other result ends the loop, so a trailing partial page or a lost sync
// stops the split there. Empty input gives no pages.
std::vector<std::vector<uint8_t>> SplitPages(const std::vector<uint8_t>& bytes) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    std::vector<std::vector<uint8_t>> pages;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        // Each page is rebuilt as its header bytes followed by its body bytes, which is its layout
        // in the file.
        std::vector<uint8_t> out(page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
        pages.push_back(std::move(out));
    }
    // This frees libogg's internal buffer; the returned pages are separate copies and are
    // unaffected.
    ogg_sync_clear(&sync);
    return pages;
}

} // namespace movietest
