// The block allocator of parsed XML nodes.
#include "framework/XmlArena.h"

#include <mutex>

namespace {

constexpr size_t kBlockSize = 64 * 1024;
// Blocks kept for reuse at most (16 MiB): about what the largest scene's nodes take.
constexpr size_t kSpareBlocks = 256;

// Freed blocks of kBlockSize bytes; the loader thread and the main thread both read documents.
struct Spares {
    std::mutex mutex;
    std::vector<std::unique_ptr<std::byte[]>> blocks;
};

Spares& TheSpares() {
    static Spares* spares = new Spares(); // never destroyed: arenas may be released during shutdown
    return *spares;
}

} // namespace

XmlArena* XmlArena::Create() {
    return new XmlArena();
}

XmlArena::~XmlArena() {
    Spares& spares = TheSpares();
    std::lock_guard lock(spares.mutex);
    for (auto& block : blocks_) {
        if (spares.blocks.size() >= kSpareBlocks)
            break;
        spares.blocks.push_back(std::move(block));
    }
}

void* XmlArena::TakeFromNewBlock(size_t size) {
    if (size > kBlockSize / 4) {
        // Larger than a block is worth filling with (a document's input): a block of its own, not kept
        // afterwards; the current block goes on serving small requests.
        oversized_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        return oversized_.back().get();
    }
    std::unique_ptr<std::byte[]> block;
    {
        Spares& spares = TheSpares();
        std::lock_guard lock(spares.mutex);
        if (!spares.blocks.empty()) {
            block = std::move(spares.blocks.back());
            spares.blocks.pop_back();
        }
    }
    if (!block)
        block = std::make_unique_for_overwrite<std::byte[]>(kBlockSize);
    blocks_.push_back(std::move(block));
    next_ = blocks_.back().get();
    left_ = kBlockSize;
    void* result = next_;
    next_ += size;
    left_ -= size;
    return result;
}

void XmlArena::Release() {
    if (--references_ == 0)
        delete this;
}
