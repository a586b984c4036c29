// Helpers of the movie tests: small movies made by moviegen's encoder, and "ogv" resources over them in memory,
// entered in the movie and sound tables as loaded movies are.
#pragma once

#include "MovieEncoder.h"
#include "movie/cOgvResource.h"
#include "resource_man/cResourceHandle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace movietest {

// A small test movie: 64x48 at 10 frames a second for the given seconds, with sound at the rate and channel
// count (0: silent).
MovieRecipe SmallMovie(float seconds, int audioRate = 0, int audioChannels = 1);
// The encoded bytes, made once per recipe and process.
const std::vector<uint8_t>& Encode(const MovieRecipe& recipe, bool alphaCompanion = false);

// An "ogv" resource over bytes in memory, in the movie and sound tables under its name while it lives; the
// handle holds it loaded.
class MemoryMovie {
public:
    MemoryMovie(const std::string& name, const std::vector<uint8_t>& bytes);
    ~MemoryMovie();
    const cResourceHandle& Handle() const { return handle_; }
    cOgvResource* Resource() const { return resource_.get(); }
    cMovieStream* Stream() const { return resource_->GetMovieStream(); }

private:
    std::unique_ptr<cOgvResource> resource_;
    cResourceHandle handle_;
};

// The Ogg pages of a file, in order.
std::vector<std::vector<uint8_t>> SplitPages(const std::vector<uint8_t>& bytes);

} // namespace movietest
