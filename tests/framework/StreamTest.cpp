// Streams and files: memory-stream growth and seeking, copies, sub-streams, file streams, paths, listings and
// the file helpers.
#include "cByteOrderScope.h"
#include "cTempFolder.h"
#include "framework/cDirectory.h"
#include "framework/cFileStream.h"
#include "framework/cFileUtils.h"
#include "framework/cLog.h"
#include "framework/cMemoryStream.h"
#include "framework/cPackEntryStream.h"
#include "framework/cPathParts.h"
#include "framework/cSubStream.h"
#include "platform/DebugOutput.h"

#include "MemoryStreamText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::Bytes;

namespace fs = std::filesystem;

// Builds a memory stream from the given bytes and then seeks to position. Write leaves the
// position at the end, so the Seek is what lets a test start reading at 0 or at any chosen offset.
cMemoryStream MakeStream(const std::string& bytes, uint32_t position = 0) {
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Seek(static_cast<int32_t>(position), cStream::kSeekBegin);
    return stream;
}

// Each case seeks to from, then seeks by offset from origin, and the result is clamped to 0..4 for
// the four bytes. For example, from 1 with -3 relative to the current position gives -2, clamped
// to 0. From 3 with +5 relative to the end gives 9, clamped to 4. The unknown origin 7 leaves the
// position at 2.
TEST(MemoryStream, SeekClampsToTheContent) {
    cMemoryStream stream = MakeStream("abcd");
    struct {
        uint32_t from;
        int32_t offset;
        int origin;
        uint32_t expected;
    } cases[] = {
        {0, 10, cStream::kSeekBegin, 4}, {1, -3, cStream::kSeekCurrent, 0}, {1, 2, cStream::kSeekCurrent, 3},
        {3, -1, cStream::kSeekEnd, 3},   {3, 5, cStream::kSeekEnd, 4},      {2, 0, 7, 2}, // unknown origin
        {2, -5, cStream::kSeekBegin, 0},
    };
    for (const auto& c : cases) {
        stream.Seek(static_cast<int32_t>(c.from), cStream::kSeekBegin);
        EXPECT_EQ(stream.Seek(c.offset, c.origin), c.expected) << c.from << " " << c.offset << " " << c.origin;
        // IsEof holds only when the position equals the size, so a seek clamped to 4 reports the
        // end while 3 does not.
        EXPECT_EQ(stream.IsEof(), c.expected == 4);
    }
}

TEST(MemoryStream, WritesGrowByHalfTheCapacity) {
    cMemoryStream stream = MakeStream("ab", 2);
    EXPECT_EQ(stream.Write("xyz", 3), 3u);
    EXPECT_EQ(stream.GetSize(), 5u);
    EXPECT_EQ(Bytes(stream), "abxyz");
    stream.Seek(1, cStream::kSeekBegin);
    // Writing inside the existing size overwrites in place, and the size stays 5.
    stream.Write("Q", 1); // inside: no growth
    EXPECT_EQ(Bytes(stream), "aQxyz");

    cMemoryStream grow;
    grow.SetSize(10);
    EXPECT_EQ(grow.GetCapacity(), 10u);
    // From capacity 10, asking for 11 grows the capacity by half to 10 + 5 = 15, which covers the
    // request.
    grow.SetSize(11);
    EXPECT_EQ(grow.GetCapacity(), 15u);
    // Half again of 15 would be 22, which is less than 40, so the capacity becomes exactly 40.
    grow.SetSize(40); // more than half again: exactly what is needed
    EXPECT_EQ(grow.GetCapacity(), 40u);

    // Shrinking keeps the capacity; growing again shows zeros, not the old bytes.
    cMemoryStream reuse = MakeStream("secret", 6);
    // Shrinking to 2 pulls the position back from 6 to the new end.
    reuse.SetSize(2);
    EXPECT_EQ(reuse.Seek(0, cStream::kSeekCurrent), 2u);
    reuse.SetSize(6);
    EXPECT_EQ(Bytes(reuse), std::string("se\0\0\0\0", 6));
}

TEST(MemoryStream, ResizeCutsSizeAndPosition) {
    // Unlike SetSize, Resize sets the capacity to exactly the new size and cuts the position from
    // 5 to 3.
    cMemoryStream stream = MakeStream("abcdef", 5);
    stream.Resize(3);
    EXPECT_EQ(stream.GetCapacity(), 3u);
    EXPECT_EQ(stream.GetSize(), 3u);
    EXPECT_EQ(stream.Seek(0, cStream::kSeekCurrent), 3u);
    EXPECT_EQ(Bytes(stream), "abc");
    // Resizing to zero releases the buffer, so GetData is null and a read returns nothing.
    stream.Resize(0);
    EXPECT_EQ(stream.GetData(), nullptr);
    EXPECT_EQ(stream.GetSize(), 0u);
    char c;
    EXPECT_EQ(stream.Read(&c, 1), 0u);
}

TEST(MemoryStream, ReadsStopAtTheEnd) {
    // From position 3 of 5 only the 2 remaining bytes are read. The next read returns 0, and only
    // then is IsEof true.
    cMemoryStream stream = MakeStream("hello", 3);
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 8), 2u);
    EXPECT_EQ(std::string(buffer, 2), "lo");
    EXPECT_EQ(stream.Read(buffer, 8), 0u);
    EXPECT_TRUE(stream.IsEof());
}

TEST(MemoryStream, CopiesAndConstruction) {
    cMemoryStream source = MakeStream("0123456789", 4);

    // Copying keeps the bytes and the position.
    cMemoryStream copy(source);
    EXPECT_EQ(Bytes(copy), "0123456789");
    EXPECT_EQ(copy.Seek(0, cStream::kSeekCurrent), 4u);

    // From any stream: the whole source, position 0.
    cSubStream window(&source, 2, 5);
    // The cast picks the constructor from any stream rather than the copy constructor. The window
    // at offset 2 with length 5 gives "23456", starting at position 0.
    cMemoryStream whole(static_cast<cStream&>(window));
    EXPECT_EQ(Bytes(whole), "23456");
    EXPECT_EQ(whole.Seek(0, cStream::kSeekCurrent), 0u);
    cMemoryStream empty;
    cMemoryStream fromEmpty(static_cast<cStream&>(empty));
    EXPECT_EQ(fromEmpty.GetSize(), 0u);
    // Assigning from an empty stream frees the buffer as well as zeroing the size.
    whole = static_cast<cStream&>(empty);
    EXPECT_EQ(whole.GetSize(), 0u);
    EXPECT_EQ(whole.GetData(), nullptr);

    // CopyFrom appends what is left in the source, or all of it for the whole-stream count.
    cMemoryStream target = MakeStream("ab", 2);
    source.Seek(7, cStream::kSeekBegin);
    // From position 7 only "789" remain, so a count of 5 appends 3 bytes at the target's position
    // 2.
    target.CopyFrom(source, 5);
    EXPECT_EQ(Bytes(target), "ab789");
    source.Seek(5, cStream::kSeekBegin);
    // The whole-stream count copies all ten bytes even though the source sits at 5, giving 2 + 3 +
    // 10 = 15 bytes.
    target.CopyFrom(source, cStream::kWholeStream);
    EXPECT_EQ(Bytes(target), "ab7890123456789");
    target.CopyFrom(source, 0);
    EXPECT_EQ(target.GetSize(), 15u);
}

// A source whose size claims more than it delivers.
class ShortStream : public cMemoryStream {
public:
    // Reports 100 bytes more than the content holds. The copies below must therefore size
    // themselves from what Read returns, not from GetSize.
    uint32_t GetSize() override { return cMemoryStream::GetSize() + 100; }
};

TEST(MemoryStream, SizeFollowsWhatWasRead) {
    ShortStream liar;
    liar.Write("abc", 3);
    cMemoryStream whole(static_cast<cStream&>(liar));
    EXPECT_EQ(Bytes(whole), "abc");
    cMemoryStream target;
    target.CopyFrom(liar, cStream::kWholeStream);
    EXPECT_EQ(Bytes(target), "abc");
    EXPECT_EQ(target.Seek(0, cStream::kSeekCurrent), 3u);
    auto all = liar.ReadAll();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(all.get()), 3), "abc");
    // Index 50 lies past the three bytes actually read, and the test requires zero there.
    EXPECT_EQ(all[50], 0); // bytes the read left out are zero, never stale memory
}

TEST(Stream, BaseCopyFromInChunks) {
    // The base copy is what file streams and sub-streams use.
    cMemoryStream data = MakeStream(std::string(3 * 1048576 + 17, 'z') + "tail", 0);
    cMemoryStream out;
    cSubStream all(&data, 0, data.GetSize());
    // The qualified call skips cMemoryStream's override and exercises the base cStream::CopyFrom.
    out.cStream::CopyFrom(all, cStream::kWholeStream);
    EXPECT_EQ(out.GetSize(), data.GetSize());
    EXPECT_EQ(Bytes(out).substr(out.GetSize() - 4), "tail");

    cMemoryStream five;
    cSubStream part(&data, data.GetSize() - 4, 4);
    // The part covers "tail", so seeking to 1 leaves "ail".
    part.Seek(1, cStream::kSeekBegin);
    five.cStream::CopyFrom(part, 5); // 3 left: copies 3
    EXPECT_EQ(Bytes(five), "ail");
}

TEST(Stream, WriteUInt32FollowsTheBigEndianFlag) {
    cMemoryStream out;
    out.WriteUInt32(1u);
    const float one = 1.0f;
    out.WriteUInt32(&one);
    cByteOrderScope bigEndian(true);
    out.WriteUInt32(1u);
    out.WriteUInt32(&one);
    bigEndian.Restore();
    // The first eight bytes are the integer and the float's bit pattern in little-endian order.
    // The last eight are the same two values written while the big-endian flag was set. Restore
    // clears the flag before the comparison.
    EXPECT_EQ(Bytes(out), std::string("\x01\0\0\0\0\0\x80\x3F\0\0\0\x01\x3F\x80\0\0", 16));
}

TEST(SubStream, ReadsInsideItsWindowOnly) {
    cMemoryStream data = MakeStream("0123456789");
    // The window at offset 3 with length 4 covers "3456".
    cSubStream window(&data, 3, 4);
    EXPECT_EQ(window.GetSize(), 4u);
    char buffer[8] = {};
    EXPECT_EQ(window.Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "345");
    EXPECT_FALSE(window.IsEof());
    EXPECT_EQ(window.Read(buffer, 8), 1u); // cut at the window's end
    EXPECT_EQ(buffer[0], '6');
    EXPECT_TRUE(window.IsEof());

    // At the end nothing is read and the underlying stream is not touched.
    data.Seek(9, cStream::kSeekBegin);
    EXPECT_EQ(window.Read(buffer, 8), 0u);
    EXPECT_EQ(data.Seek(0, cStream::kSeekCurrent), 9u);

    // Seeks are clamped to the window's 0..4, and -1 from the end gives 3.
    EXPECT_EQ(window.Seek(10, cStream::kSeekBegin), 4u);
    EXPECT_EQ(window.Seek(-10, cStream::kSeekCurrent), 0u);
    EXPECT_EQ(window.Seek(-1, cStream::kSeekEnd), 3u);
    // Writes and resizes through a sub-stream are refused, and the underlying stream keeps its 10
    // bytes.
    EXPECT_EQ(window.Write("x", 1), 0u);
    EXPECT_FALSE(window.SetSize(1));
    EXPECT_EQ(data.GetSize(), 10u);

    // A window past the end of its stream reads nothing.
    cSubStream beyond(&data, 8, 5);
    EXPECT_EQ(beyond.Read(buffer, 5), 2u);
    cSubStream outside(&data, 20, 5);
    EXPECT_EQ(outside.Read(buffer, 5), 0u);
}

TEST(SubStream, PackEntriesReadUnderTheLock) {
    cMemoryStream data = MakeStream(std::string(4000, 'a') + std::string(4000, 'b'));
    plat::CriticalSection lock;
    // Both threads read through the one shared stream, each in its own half. The shared lock is
    // expected to keep every 4000-byte read intact across 200 rounds.
    auto reader = [&](uint32_t offset, char expected, bool& ok) {
        for (int round = 0; round < 200; ++round) {
            cPackEntryStream entry(&data, offset, 4000, lock);
            std::string bytes(4000, '\0');
            // ok sticks at false once any round fails, and the short-circuit then skips the
            // remaining reads.
            ok = ok && entry.Read(bytes.data(), 4000) == 4000 && bytes == std::string(4000, expected);
        }
    };
    bool okA = true, okB = true;
    std::thread a(reader, 0u, 'a', std::ref(okA));
    std::thread b(reader, 4000u, 'b', std::ref(okB));
    a.join();
    b.join();
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
}

TEST(PathParts, Splits) {
    struct {
        const char* path;
        const char* extension;
        const char* folder;
        const char* name;
        const char* folderAndName;
    } cases[] = {
        {"a\\b\\Pic.PNG", "png", "a\\b", "Pic", "a\\b\\Pic"},
        {"readme", "", "", "readme", "\\readme"},
        {"dir.v2\\file", "", "dir.v2", "file", "dir.v2\\file"},
        {"a/b.c/d.TXT", "txt", "", "a/b.c/d", "\\a/b.c/d"}, // "/" is an ordinary character
        {"x.tar.GZ", "gz", "", "x.tar", "\\x.tar"},
        {"folder\\", "", "folder", "", "folder\\"},
        {".hidden", "hidden", "", "", "\\"},
    };
    for (const auto& c : cases) {
        // The folder ends at the last backslash. The extension follows the last dot after it and
        // is lowercased, so "dir.v2\\file" has none. folderAndName joins folder and name with a
        // backslash, giving a leading backslash when there is no folder.
        const cPathParts parts(c.path);
        EXPECT_EQ(parts.path, c.path);
        EXPECT_EQ(parts.extension, c.extension) << c.path;
        EXPECT_EQ(parts.folder, c.folder) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.folderAndName, c.folderAndName) << c.path;
    }
}

// File tests run in a fresh temporary folder made current, and capture the debugger output.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<cTempFolder>("streams", true);
        dir_ = folder_->Path();
        // The hook stores every debug-output line in logged_, so tests can check what was logged.
        plat::SetDebugOutputHook([this](const char* text) { logged_.emplace_back(text); });
    }
    void TearDown() override {
        // The hook captures this fixture, so it is cleared before the fixture is torn down.
        plat::SetDebugOutputHook(nullptr);
        folder_.reset();
    }
    static void Put(const fs::path& path, const std::string& bytes) { cTempFolder::Put(path, bytes); }
    static std::string Get(const fs::path& path) { return cTempFolder::Get(path); }
    std::unique_ptr<cTempFolder> folder_;
    fs::path dir_;
    std::vector<std::string> logged_;
};

TEST_F(Files, MissingFileLogsOnceAndReadsAsEmpty) {
    // Opening a missing file logs one line, with the path written with forward slashes. The stream
    // then behaves as empty: every operation below returns zero or false, and copying it logs
    // nothing more.
    cFileStream stream("sub\\missing.txt", 3, 2, 2);
    ASSERT_EQ(logged_.size(), 1u);
    // The path is logged as this system writes paths.
    EXPECT_NE(logged_[0].find("): Error: Could not open file: sub/missing.txt error: 3"), std::string::npos)
        << logged_[0];
    EXPECT_FALSE(stream.HasFile());
    char c = 'x';
    EXPECT_EQ(stream.GetSize(), 0u);
    EXPECT_EQ(stream.Read(&c, 1), 0u);
    EXPECT_EQ(stream.Write("a", 1), 0u);
    EXPECT_EQ(stream.Seek(5, cStream::kSeekBegin), 0u);
    EXPECT_FALSE(stream.SetSize(0));
    EXPECT_FALSE(stream.IsEof());
    cMemoryStream copy(static_cast<cStream&>(stream));
    EXPECT_EQ(copy.GetSize(), 0u);
    EXPECT_EQ(logged_.size(), 1u);
}

TEST_F(Files, WriteInPlaceThenRead) {
    Put("data.bin", "old content that is long");
    {
        cFileStream out("data.bin", 2, 6, 2);
        ASSERT_TRUE(out.HasFile());
        // The file was put with 24 bytes, and this open keeps them.
        EXPECT_EQ(out.GetSize(), 24u); // opened in place: not truncated
        EXPECT_TRUE(out.SetSize(0));
        EXPECT_EQ(out.Write("new", 3), 3u);
        EXPECT_EQ(out.Seek(-1, cStream::kSeekEnd), 2u);
        // Going 5 back from position 2 would reach -3, so the seek is refused and 2 is returned.
        EXPECT_EQ(out.Seek(-5, cStream::kSeekCurrent), 2u); // before the start: the position stays
        EXPECT_EQ(out.Seek(0, 9), 3u);                      // unknown origins count from the end
        // Growing to 5 moves the position to the new end and fills with zero bytes, as the check
        // after the scope shows.
        EXPECT_TRUE(out.SetSize(5));
        EXPECT_EQ(out.Seek(0, cStream::kSeekCurrent), 5u);
    }
    EXPECT_EQ(Get("data.bin"), std::string("new\0\0", 5));

    cFileStream in("data.bin", 3, 2, 2);
    EXPECT_FALSE(in.IsEof());
    char buffer[8];
    EXPECT_EQ(in.Read(buffer, 8), 5u);
    EXPECT_EQ(in.Read(buffer, 8), 0u);
    EXPECT_FALSE(in.IsEof()); // never at the end for a file
    EXPECT_EQ(in.Write("x", 1), 0u);
    // ReadAll returns the content even though the previous reads had reached the end.
    auto all = in.ReadAll();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(all.get()), 3), "new");

    // Recreating truncates; a second writer is refused while the first does not share writing.
    cFileStream again("data.bin", 0, 6, 2);
    EXPECT_EQ(again.GetSize(), 0u);
    cFileStream blocked("data.bin", 2, 6, 2);
    EXPECT_FALSE(blocked.HasFile());
    // The refused open adds a log line carrying error 20.
    EXPECT_NE(logged_.back().find("error: 20"), std::string::npos);
}

TEST_F(Files, SharedHandleClosesWithTheLastHolder) {
    Put("f", "abc");
    cFile copy;
    {
        cFileStream stream("f", 3, 2, 2);
        // Assigning the stream to a cFile shares its handle, so the handle outlives the stream's
        // scope.
        copy = stream;
        ASSERT_TRUE(copy.HasFile());
    }
    char buffer[3];
    EXPECT_EQ(copy.GetHandle()->Read(buffer, 3), 3u);
    // Deletion fails while the shared handle is still held. Once Release drops the last holder, it
    // succeeds.
    EXPECT_FALSE(DeleteFileByName("f")); // still open without sharing delete
    copy.Release();
    EXPECT_TRUE(DeleteFileByName("f"));
}

TEST_F(Files, DirectoryListings) {
    fs::create_directory("data");
    Put("data/b.xml", "1");
    Put("data/A.PNG", "1");
    fs::create_directory("data/sub");
    Put("file", "1");

    // The wildcard listing keeps folders and files apart. A.PNG comes before b.xml, and extensions
    // are lowercased.
    const cDirectory all("data\\*.*");
    EXPECT_EQ(all.GetFolders(), std::vector<std::string>{"sub"});
    ASSERT_EQ(all.GetFiles().size(), 2u);
    EXPECT_EQ(all.GetFiles()[0].path, "A.PNG");
    EXPECT_EQ(all.GetFiles()[0].extension, "png");
    EXPECT_EQ(all.GetFiles()[1].name, "b");

    // Bare names tell whether a name exists and what it is.
    EXPECT_EQ(cDirectory("data").GetFolders().size(), 1u);
    EXPECT_TRUE(cDirectory("data").GetFiles().empty());
    EXPECT_EQ(cDirectory("file").GetFiles().size(), 1u);
    EXPECT_TRUE(cDirectory("file").GetFolders().empty());
    EXPECT_TRUE(cDirectory("none").GetFiles().empty());
    EXPECT_TRUE(cDirectory("none").GetFolders().empty());

    // With true, each path gets the current folder and a backslash in front, while name stays
    // bare.
    cDirectory prefixed("file", true);
    ASSERT_EQ(prefixed.GetFiles().size(), 1u);
    EXPECT_EQ(prefixed.GetFiles()[0].path, GetCurrentFolder() + "\\file");
    EXPECT_EQ(prefixed.GetFiles()[0].name, "file");

    // A listing is fixed when made. A file created later appears only after Refresh.
    cDirectory later("*.profile");
    EXPECT_TRUE(later.GetFiles().empty());
    Put("one.profile", "");
    later.Refresh();
    EXPECT_EQ(later.GetFiles().size(), 1u);
}

TEST_F(Files, FolderHelpers) {
    const std::string start = GetCurrentFolder();
    // Every missing level is created. An existing path and the empty path also return true.
    EXPECT_TRUE(CreateFolderPath("a\\b\\c"));
    EXPECT_TRUE(fs::is_directory("a/b/c"));
    EXPECT_TRUE(CreateFolderPath("a\\b\\c")); // existing
    EXPECT_TRUE(CreateFolderPath(""));
    EXPECT_TRUE(CreateFolderPath((dir_ / "x" / "y").string() + "\\z")); // a system path with the engine's tail
    EXPECT_TRUE(fs::is_directory(dir_ / "x/y/z"));
    Put("plain", "");
    // The call fails when the path is a file or passes through one.
    EXPECT_FALSE(CreateFolderPath("plain\\inner"));
    EXPECT_FALSE(CreateFolderPath("plain"));

    // Pushes are relative to the current folder and undo in reverse order through the pops.
    // GetCurrentFolder reports paths with forward slashes.
    PushCurrentFolder("a\\b");
    EXPECT_EQ(GetCurrentFolder(), start + "/a/b");
    PushCurrentFolder("c");
    EXPECT_EQ(GetCurrentFolder(), start + "/a/b/c");
    PopCurrentFolder();
    PopCurrentFolder();
    EXPECT_EQ(GetCurrentFolder(), start);
}

TEST_F(Files, CopyDeleteMove) {
    Put("save.tmp", "fresh");
    Put("save.dat", "old, longer content");
    // The copy replaces the longer target completely and removes the source.
    EXPECT_TRUE(CopyFileByName("save.tmp", "save.dat"));
    EXPECT_EQ(Get("save.dat"), "fresh");
    EXPECT_FALSE(fs::exists("save.tmp"));

    // A failed copy keeps the source.
    Put("keep", "data");
    // A target in a missing folder fails and leaves the source untouched.
    EXPECT_FALSE(CopyFileByName("keep", "nofolder\\target"));
    EXPECT_EQ(Get("keep"), "data");

    MoveFileByName("keep", "moved");
    EXPECT_EQ(Get("moved"), "data");
    EXPECT_FALSE(fs::exists("keep"));

    EXPECT_TRUE(DeleteFileByName("moved"));
    // A second delete of the same name returns false.
    EXPECT_FALSE(DeleteFileByName("moved"));
    EXPECT_TRUE(logged_.empty()); // none of this logs
}

} // namespace
