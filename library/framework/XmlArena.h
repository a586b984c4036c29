// Memory for the nodes of one parsed document and for the input they were read from (which holds their names and
// texts): large blocks handed out in order and freed together once the last node made in them is gone. Nodes may
// move to other trees and outlive the parser; the blocks stay until then.
// Freed blocks, up to a bound, are kept for the next document: memory fresh from the system costs a page fault
// per page, which was most of the time a document took to read.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class XmlArena {
public:
    // A new arena holding one reference, its maker's.
    static XmlArena* Create();
    XmlArena(const XmlArena&) = delete;
    XmlArena& operator=(const XmlArena&) = delete;

    // Room for size bytes, aligned for a node; each allocation holds a reference until Release.
    void* Allocate(size_t size) {
        ++references_;
        return Take(size);
    }
    // Room for size bytes of text, holding no reference: only the arena's nodes may point into it.
    char* AllocateBytes(size_t size) { return static_cast<char*>(Take(size)); }
    // Drops one reference (a node destroyed, or the maker done); the last one frees the arena and its blocks.
    void Release();

private:
    XmlArena() = default;
    ~XmlArena();
    // Nodes hold pointers and nothing wider.
    static constexpr size_t kAlignment = alignof(void*);
    void* Take(size_t size) {
        size = (size + kAlignment - 1) & ~(kAlignment - 1);
        if (size > left_)
            return TakeFromNewBlock(size);
        void* result = next_;
        next_ += size;
        left_ -= size;
        return result;
    }
    void* TakeFromNewBlock(size_t size);

    std::vector<std::unique_ptr<std::byte[]>> blocks_;    // kBlockSize bytes each
    std::vector<std::unique_ptr<std::byte[]>> oversized_; // one allocation larger than a block each
    std::byte* next_ = nullptr;
    size_t left_ = 0;
    size_t references_ = 1;
};
