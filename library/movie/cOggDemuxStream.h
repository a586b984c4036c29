// The Ogg side of one codec stream of a movie: its own read offset in the shared input, its own sync state, and
// the first logical stream whose headers its codec accepts.
#pragma once

#include "framework/cStream.h"
#include "platform/CriticalSection.h"

#include <ogg/ogg.h>

#include <cstdint>

class cOggDemuxStream {
public:
    cOggDemuxStream(cStream* input, plat::CriticalSection* lock, uint32_t chunkSize);
    cOggDemuxStream(const cOggDemuxStream&) = delete;
    cOggDemuxStream& operator=(const cOggDemuxStream&) = delete;

    // Whether the first packet of a beginning-of-stream page is a header of this codec (false once a logical
    // stream is claimed).
    virtual bool IsMyCodec(ogg_packet& packet) = 0;
    // Takes one more packet: 1 when it is accepted as a header, 0 when none is there yet, negative on failure.
    virtual int ReadHeaderPacket() = 0;
    virtual ~cOggDemuxStream();

    // Claims the codec's logical stream and reads its three header packets. False when there is none, a header
    // fails, or the input ends first.
    bool Open();
    // Reads one more chunk from the stream's own offset, under the input lock. False at the end of the input.
    bool ReadMore();
    // Feeds every complete page in the sync state to the logical stream (other streams' pages are dropped).
    void FeedPages();
    // The input ended before the last page of the claimed logical stream: the file was cut short.
    bool IsCutShort() const { return endOfInput_ && streamInitialised_ && !lastPageSeen_; }

    // The granule position of the claimed logical stream's last page, read from the end of the input (and further
    // back only when the tail holds none of its pages); -1 when there is none. Leaves the stream's own reading as
    // it was.
    int64_t FindLastGranule();

    bool IsOk() const { return ok_; }
    bool IsEndOfInput() const { return endOfInput_; }
    int GetHeaderCount() const { return headers_; }

protected:
    bool HasLogicalStream() const { return streamInitialised_; }

    int headers_ = 0;
    plat::CriticalSection* lock_;
    cStream* input_;
    int64_t offset_ = 0;
    uint32_t chunkSize_;
    bool endOfInput_ = false;
    ogg_sync_state sync_{};
    ogg_page page_{};
    ogg_packet packet_{};
    ogg_stream_state stream_{};
    bool streamInitialised_ = false;
    bool lastPageSeen_ = false;
    bool ok_ = true;

private:
    // Hands page_ to the claimed logical stream and notes its last page.
    void TakePage();
    // The next complete page into page_; false at the end of the input.
    bool NextPage();
};
