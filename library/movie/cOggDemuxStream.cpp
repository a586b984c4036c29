// Reading a movie's pages for one codec and claiming its logical stream.
#include "movie/cOggDemuxStream.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>

cOggDemuxStream::cOggDemuxStream(cStream* input, plat::CriticalSection* lock, uint32_t chunkSize)
    : lock_(lock), input_(input), chunkSize_(chunkSize) {
    ogg_sync_init(&sync_);
}

cOggDemuxStream::~cOggDemuxStream() {
    if (streamInitialised_)
        ogg_stream_clear(&stream_);
    ogg_sync_clear(&sync_);
}

bool cOggDemuxStream::ReadMore() {
    if (endOfInput_ || !input_)
        return false;
    std::lock_guard hold(*lock_);
    if (offset_ > std::numeric_limits<int32_t>::max()) {
        endOfInput_ = true;
        return false;
    }
    input_->Seek(static_cast<int32_t>(offset_), cStream::kSeekBegin);
    char* buffer = ogg_sync_buffer(&sync_, static_cast<long>(chunkSize_));
    if (!buffer) {
        endOfInput_ = true;
        return false;
    }
    const uint32_t got = input_->Read(buffer, chunkSize_);
    ogg_sync_wrote(&sync_, static_cast<long>(got));
    offset_ = input_->Seek(0, cStream::kSeekCurrent);
    if (got == 0)
        endOfInput_ = true;
    return got > 0;
}

void cOggDemuxStream::FeedPages() {
    for (;;) {
        const int result = ogg_sync_pageout(&sync_, &page_);
        if (result == 0)
            return;
        // Negative: bytes were skipped and no page was filled; page_ still points at an earlier page.
        if (result > 0 && streamInitialised_)
            TakePage();
    }
}

void cOggDemuxStream::TakePage() {
    if (ogg_stream_pagein(&stream_, &page_) == 0 && ogg_page_eos(&page_))
        lastPageSeen_ = true;
}

bool cOggDemuxStream::NextPage() {
    for (;;) {
        const int result = ogg_sync_pageout(&sync_, &page_);
        if (result > 0)
            return true;
        // Negative: bytes skipped to find the next page; take what follows.
        if (result == 0 && !ReadMore())
            return false;
    }
}

bool cOggDemuxStream::Open() {
    while (ok_) {
        if (!NextPage()) {
            ok_ = false;
            break;
        }
        if (ogg_page_bos(&page_)) {
            ogg_stream_state candidate;
            ogg_stream_init(&candidate, ogg_page_serialno(&page_));
            ogg_stream_pagein(&candidate, &page_);
            if (ogg_stream_packetout(&candidate, &packet_) == 1 && IsMyCodec(packet_)) {
                // The state's buffers move over with it; the candidate is not cleared.
                stream_ = candidate;
                streamInitialised_ = true;
                lastPageSeen_ = ogg_page_eos(&page_) != 0;
                headers_ = 1;
            } else {
                ogg_stream_clear(&candidate);
            }
            continue;
        }
        if (!streamInitialised_)
            ok_ = false;
        else
            TakePage();
        break;
    }
    while (ok_ && headers_ < 3) {
        const int result = ReadHeaderPacket();
        if (result < 0) {
            ok_ = false;
        } else if (result == 0) {
            if (!NextPage())
                ok_ = false;
            else
                TakePage();
        }
    }
    return ok_;
}

int64_t cOggDemuxStream::FindLastGranule() {
    if (!input_ || !streamInitialised_)
        return -1;
    const int serial = stream_.serialno;
    const int64_t size = input_->GetSize();
    // A tail of a few chunks holds the last pages of every stream of an interleaved movie.
    for (int64_t back = int64_t(chunkSize_) * 8;; back *= 4) {
        const int64_t from = std::max<int64_t>(0, size - back);
        ogg_sync_state sync;
        ogg_sync_init(&sync);
        int64_t granule = -1;
        // Past what a seek can reach the tail is not read, as the stream's own reading stops there.
        for (int64_t at = from; at < size && at <= std::numeric_limits<int32_t>::max();) {
            uint32_t got = 0;
            {
                std::lock_guard hold(*lock_);
                input_->Seek(static_cast<int32_t>(at), cStream::kSeekBegin);
                char* buffer = ogg_sync_buffer(&sync, static_cast<long>(chunkSize_));
                if (buffer)
                    got = input_->Read(buffer, chunkSize_);
                ogg_sync_wrote(&sync, static_cast<long>(got));
            }
            if (got == 0)
                break;
            at += got;
            ogg_page page{};
            // A negative result is bytes skipped up to the first whole page of the tail, with no page filled.
            for (int result; (result = ogg_sync_pageout(&sync, &page)) != 0;)
                if (result > 0 && ogg_page_serialno(&page) == serial && ogg_page_granulepos(&page) >= 0)
                    granule = ogg_page_granulepos(&page);
        }
        ogg_sync_clear(&sync);
        if (granule >= 0 || from == 0)
            return granule;
    }
}
