// The engine's one abstract byte stream, through which every byte read or written passes.
#pragma once

#include <cstdint>
#include <memory>

// Process-wide: while set, the archive writers reverse the bytes of each 4-byte value (big-endian output).
// Readers never reverse. The pack builder sets it from its "-reorder" option.
extern bool g_bigEndian;

class cStream {
public:
    // Origins of Seek.
    enum { kSeekBegin = 0, kSeekCurrent = 1, kSeekEnd = 2 };
    // The count of CopyFrom that means the whole source from its start.
    static constexpr uint32_t kWholeStream = 0xFFFFFFFFu;

    cStream() = default;
    cStream(const cStream&) = delete;
    cStream& operator=(const cStream&) = delete;
    virtual ~cStream();

    virtual bool IsEof();
    virtual uint32_t GetSize() = 0;
    // The whole stream from its start, GetSize bytes; bytes a short read leaves out are zero.
    virtual std::unique_ptr<uint8_t[]> ReadAll();
    // Sets the size; false when it could not be set.
    virtual bool SetSize(uint32_t size) = 0;
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    virtual uint32_t Write(const void* data, uint32_t count) = 0;
    // Origin kSeekBegin, kSeekCurrent or kSeekEnd; returns the new position.
    virtual uint32_t Seek(int32_t offset, int origin) = 0;
    // Appends up to count bytes from the source's position (kWholeStream: the whole source from its start).
    virtual void CopyFrom(cStream& source, uint32_t count);

    // The four bytes of a value, reversed while g_bigEndian is set.
    void WriteUInt32(uint32_t value);
    // The four bytes of a 4-byte value in memory (for instance a float), reversed while g_bigEndian is set.
    template <class T> void WriteUInt32(const T* value) {
        static_assert(sizeof(T) == 4, "WriteUInt32 writes 4-byte values");
        WriteFourBytes(value);
    }

protected:
    // The position a seek in a stream of the given size reaches from the given position, kept inside 0..size.
    static uint32_t SeekWithin(uint32_t position, uint32_t size, int32_t offset, int origin);

private:
    void WriteFourBytes(const void* value);
};
