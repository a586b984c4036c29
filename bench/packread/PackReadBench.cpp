// Reading every entry of a packed resource file (pack entry streams under the resource lock, the archiver,
// the memory streams) against bare zlib uncompress of the same compressed blobs.
#include "framework/cFileStream.h"
#include "framework/cMemoryStream.h"
#include "resource_man/cDataResource.h"
#include "resource_man/cResourceManager.h"
#include "resource_man/cResourcePack.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Four kinds of twelve entries of 98,304 bytes each make 48 entries and 4,718,592 plain bytes, the
// 4.5 MB of the comment above.
constexpr int kEntriesPerKind = 12;
constexpr size_t kEntrySize = 96 * 1024;

// Text-like, random (incompressible), runs of bytes and structured records: about 4.5 MB together.
std::string MakeEntry(int kind, int index) {
    // The seed depends on kind and index, so kind 2, entry 5 seeds 2005; every run writes the same
    // bytes, and no two of the 48 entries share a seed.
    std::mt19937 random(1000 * kind + index);
    std::string bytes;
    bytes.reserve(kEntrySize);
    static const char* const words[] = {"location", "inventory", "hidden", "object",  "scene",   "the",     "a",
                                        "of",       "portrait",  "key",    "<phrase", "name=\"", "text=\"", "/>\n"};
    while (bytes.size() < kEntrySize) {
        switch (kind) {
        case 0:
            bytes += words[random() % std::size(words)];
            bytes += ' ';
            break;
        case 1:
            bytes += static_cast<char>(random());
            break;
        case 2:
            // Appends a run of 1 to 200 copies of one byte value from 0 to 3.
            bytes.append(1 + random() % 200, static_cast<char>(random() % 4));
            break;
        default: {
            // Each record is 16 bytes; its first word is the entry's length so far, so successive
            // records differ.
            const uint32_t record[4] = {uint32_t(bytes.size()), uint32_t(random() % 1024), 0x3F800000u,
                                        uint32_t(random() % 7)};
            bytes.append(reinterpret_cast<const char*>(record), sizeof record);
        }
        }
    }
    // Words, runs and records can overshoot, so every entry is cut back to exactly kEntrySize.
    bytes.resize(kEntrySize);
    return bytes;
}

// Builds the pack once in a scratch folder, mounts it, and keeps the stored zlib blobs for the reference.
class PackFixture {
public:
    PackFixture() {
        // The process id keeps concurrent runs apart; any folder left from an earlier run with
        // that id is removed first.
        folder_ = std::filesystem::temp_directory_path() / ("karvel_packread_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "source");
        // The relative names "source" and "bench.pack" below resolve against this folder.
        std::filesystem::current_path(folder_);
        for (int kind = 0; kind < 4; ++kind) {
            for (int i = 0; i < kEntriesPerKind; ++i) {
                std::ofstream(folder_ / "source" / ("entry_" + std::to_string(kind) + "_" + std::to_string(i) + ".bin"),
                              std::ios::binary)
                    << MakeEntry(kind, i);
            }
        }
        cResourceManager* manager = cResourceManager::Instance();
        manager->AddSource("source");
        {
            // The stream lives only in this block, which ends before the pack is added as a
            // source.
            cFileStream target("bench.pack", 0, 6, 2);
            manager->SavePack("source", target, 0);
        }
        // With the folder source gone, the resources listed next come from the pack alone.
        manager->RemoveSource("source");
        manager->AddSource("bench.pack");
        for (const auto& resource : manager->FindSource("bench.pack")->GetResources()) {
            cResourceSource& source = resource->GetSource();
            cMemoryStream stored(*source.stream);
            Blob blob;
            // Each stored stream starts with the 4-byte plain size in host byte order; the bytes
            // after it are the compressed blob given to uncompress.
            std::memcpy(&blob.plainSize, stored.GetData(), 4);
            blob.compressed.assign(stored.GetData() + 4, stored.GetData() + stored.GetSize());
            blobs_.push_back(std::move(blob));
            // The count includes each stream's 4-byte prefix.
            compressedBytes_ += stored.GetSize();
            // These are raw pointers; the pack source keeps the resources until the destructor
            // removes it.
            resources_.push_back(resource.get());
        }
    }
    ~PackFixture() {
        cResourceManager::Instance()->RemoveSource("bench.pack");
        // The scratch folder is the current directory, so the process leaves it before deleting
        // it.
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(folder_);
    }

    struct Blob {
        uint32_t plainSize = 0;
        std::vector<uint8_t> compressed;
    };

    std::filesystem::path folder_;
    std::vector<cResource*> resources_;
    std::vector<Blob> blobs_;
    size_t compressedBytes_ = 0;
};

// The function-local static builds the pack on first use, and both benchmarks then share it.
PackFixture& Fixture() {
    static PackFixture fixture;
    return fixture;
}

void BM_PackReadAllEntries(benchmark::State& state) {
    PackFixture& fixture = Fixture();
    size_t bytes = 0;
    for (auto _ : state) {
        for (cResource* resource : fixture.resources_) {
            resource->AddRef();
            // The cast requires every resource in the pack to be a cDataResource.
            bytes += static_cast<cDataResource*>(resource)->GetStream().GetSize();
            ReleaseResource(resource);
        }
    }
    // bytes sums over all iterations, which the rate reported from SetBytesProcessed needs.
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_PackReadAllEntries)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompressSameBlobs(benchmark::State& state) {
    PackFixture& fixture = Fixture();
    size_t bytes = 0;
    for (auto _ : state) {
        for (const PackFixture::Blob& blob : fixture.blobs_) {
            // Each blob gets a new buffer, so the allocation is part of the timed work; uncompress
            // reads length as the capacity and sets it to the bytes written.
            std::vector<uint8_t> plain(blob.plainSize);
            uLongf length = blob.plainSize;
            uncompress(plain.data(), &length, blob.compressed.data(), blob.compressed.size());
            benchmark::DoNotOptimize(plain.data());
            bytes += length;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ZlibUncompressSameBlobs)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
