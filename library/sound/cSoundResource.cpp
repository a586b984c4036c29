// Sound resources and their registration.
#include "sound/cSoundResource.h"

#include "framework/cMemoryStream.h"
#include "framework/cSubStream.h"
#include "resource_man/cResourceManager.h"
#include "sound/cOggFormatReader.h"
#include "sound/cSoundReaderRegistry.h"
#include "sound/cWavFormatReader.h"

namespace {
// Below this many bytes a sound is held in memory once loaded.
constexpr uint32_t kStreamedSize = 500000;

// A window over the source's stream that the reader may own while the source keeps the stream itself.
class cSourceWindow : public cSubStream {
public:
    // The window reads through the raw pointer; hold_ keeps that stream alive for as long as the
    // window exists.
    cSourceWindow(const cSharedPtr<cStream>& stream, uint32_t size)
        : cSubStream(stream.Get(), 0, size), hold_(stream) {}

private:
    cSharedPtr<cStream> hold_;
};
} // namespace

cSoundResource::cSoundResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {
}

cSoundResource::~cSoundResource() = default;

std::unique_ptr<cResource> cSoundResource::Create(const std::string& name, const cResourceSource& source) {
    return std::make_unique<cSoundResource>(name, source);
}

bool cSoundResource::Load() {
    cResourceSource& source = GetSource();
    std::unique_ptr<cStream> stream;
    // A source with a stream and a method is fetched into memory whole; a failed fetch or open
    // fails the load and leaves no reader.
    if (source.stream && !source.method.empty()) {
        auto memory = std::make_unique<cMemoryStream>();
        if (!source.Fetch(*memory))
            return false;
        stream = std::move(memory);
    } else {
        if (!source.OpenStream())
            return false;
        // The window spans the whole stream from offset 0.
        stream = std::make_unique<cSourceWindow>(source.stream, source.stream->GetSize());
    }
    // The registry takes the stream over; when every reader refuses, the stream is deleted and
    // reader_ stays null.
    reader_ = cSoundReaderRegistry::Instance()->CreateReader(std::move(stream));
    return reader_ != nullptr;
}

bool cSoundResource::Unload() {
    reader_.reset();
    return true;
}

void cSoundResource::AddToTable() {
    EnterTable(cResourceManager::GetSoundTable());
}

void cSoundResource::RemoveFromTable() {
    LeaveTable(cResourceManager::GetSoundTable());
}

bool cSoundResource::IsCompressible() {
    // Strictly below: a source of 499,999 bytes is compressible, one of 500,000 is not.
    return GetSource().GetSize() < kStreamedSize;
}

std::string cSoundResource::GetTypeName() {
    return "sound";
}

void RegisterSoundResources() {
    cResourceManager* manager = cResourceManager::Instance();
    manager->RegisterType("sound", &cSoundResource::Create);
    manager->RegisterExtension("vag", "sound");
    manager->RegisterExtension("wav", "sound");
    manager->RegisterExtension("ogg", "sound");
    cSoundReaderRegistry* registry = cSoundReaderRegistry::Instance();
    // Calling this twice leaves each reader listed once, since AddCreator skips repeats.
    registry->AddCreator(&cOggFormatReader::Create);
    registry->AddCreator(&cWavFormatReader::Create);
}
