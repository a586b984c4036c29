// Packed resource files and data folders: scanning order and names, the pack writer and reader, binary XML,
// and damaged packs.
#include "ResourceTestUtil.h"

#include "MemoryStreamText.h"
#include "cByteOrderScope.h"
#include "framework/BinaryArchive.h"
#include "framework/XmlDocument.h"
#include "framework/cFileStream.h"
#include "framework/cMemoryStream.h"
#include "resource_man/BinaryXml.h"
#include "resource_man/cArchiver.h"
#include "resource_man/cDataResource.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"
#include "resource_man/cResourcePack.h"
#include "resource_man/cXmlResource.h"

#include <fstream>
#include <sstream>

namespace {

using testsupport::Bytes;

// Reads a checked-in fixture under KARVEL_TEST_DIR as raw bytes; a missing file yields an empty
// string, so a comparison against it fails rather than the test stopping.
std::string ReadFixture(const std::string& path) {
    std::ifstream in(std::string(KARVEL_TEST_DIR) + "/" + path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class ResourcePackTest : public ScratchFolderTest {
protected:
    // Every source that any test here adds is removed, because the manager is a process-wide
    // singleton and its sources would otherwise still be mounted in the next test; this runs
    // before the base teardown.
    void TearDown() override {
        for (const char* source : {"tree", "tree.pack", "empty", "mixed", "mixed.pack", "damaged.pack"})
            manager_->RemoveSource(source);
        ScratchFolderTest::TearDown();
    }

    // Writes the source as a packed file and returns its bytes.
    std::string SavePack(const std::string& source, int mode) {
        cMemoryStream target;
        manager_->SavePack(source, target, mode);
        return Bytes(target);
    }

    // Lists name and type name in the order the source reports its resources, so a comparison also
    // checks the scan order.
    std::vector<std::pair<std::string, std::string>> NamesAndTypes(const std::string& source) {
        std::vector<std::pair<std::string, std::string>> list;
        for (const auto& resource : manager_->FindSource(source)->GetResources())
            list.emplace_back(resource->GetName(), resource->GetTypeName());
        return list;
    }

    // The shared singleton, so state left here crosses tests; TearDown clears it.
    cResourceManager* manager_ = cResourceManager::Instance();
};

TEST_F(ResourcePackTest, PackOfEmptySourceMatchesGoldenFile) {
    // A name that names nothing is an empty source.
    manager_->AddSource("empty");
    // A stored (mode 2) pack of an empty source must match the golden file byte for byte.
    EXPECT_EQ(SavePack("empty", 2), ReadFixture("golden/empty_stored.pack"));

    // Compressed, the header holds the same three tables behind the "Zlib" method.
    cMemoryStream pack;
    manager_->SavePack("empty", pack, 0);
    // Skips the four bytes before the header method string; the stored test below shows those next
    // four bytes as zeros for an empty method.
    pack.Seek(4, cStream::kSeekBegin);
    std::string method;
    uint32_t blockSize = 0;
    ASSERT_TRUE(ReadString(pack, method));
    EXPECT_EQ(method, "Zlib");
    // The block size is read as four raw bytes in host order.
    pack.Read(&blockSize, 4);
    cMemoryStream block, tables;
    block.CopyFrom(pack, blockSize);
    ASSERT_TRUE(cArchiver::Instance()->Decompress(block, tables, "Zlib"));
    // The decompressed block must equal the 24 bytes that the stored golden pack holds from offset
    // 12.
    EXPECT_EQ(Bytes(tables), ReadFixture("golden/empty_stored.pack").substr(12, 24));
    // Starts at 1 so the check below proves that Read really wrote a zero count.
    uint32_t count = 1;
    pack.Read(&count, 4);
    EXPECT_EQ(count, 0u);
    // Nothing follows the count: an empty source writes no entries.
    EXPECT_TRUE(pack.IsEof());
}

// A folder tree and what scanning it must find: sub-folders before a folder's own files, each in name order;
// names are lower-cased base names.
class FolderTreeTest : public ResourcePackTest {
protected:
    void SetUp() override {
        ResourcePackTest::SetUp();
        WriteFile("tree/z.xml", "<z a=\"1\">text<child b=\"2\"/><child/></z>");
        WriteFile("tree/Upper.BIN", "upper");
        WriteFile("tree/sub/inner.bin", "inner");
        WriteFile("tree/sub/deeper/deep.xml", "<deep/>");
        WriteFile("tree/.svn/skipped.bin", "skipped");
        WriteFile("tree/sub/.svn/skipped.bin", "skipped");
        WriteFile("tree/.SVN/kept.bin", "kept");
        manager_->AddSource("tree");
    }

    // Trace of the tree: root sub-folders ".SVN" and "sub" come first in name order (".svn" in any
    // folder is skipped, but ".SVN" is kept), so "kept", then "deep" from sub/deeper before sub's
    // own "inner", then the root files "upper" and "z"; ".bin" maps to data and ".xml" to xml
    // whatever the case of the extension.
    const std::vector<std::pair<std::string, std::string>> expected_ = {
        {"kept", "data"}, {"deep", "xml"}, {"inner", "data"}, {"upper", "data"}, {"z", "xml"}};
};

TEST_F(FolderTreeTest, ScanOrderAndNames) {
    EXPECT_EQ(NamesAndTypes("tree"), expected_);
}

// The pack mode (0 compressed, 1 compressed where it helps, 2 stored) as the parameter.
class PackRoundTripTest : public FolderTreeTest, public ::testing::WithParamInterface<int> {};

TEST_P(PackRoundTripTest, KeepsNamesTypesAndContent) {
    // Writes the folder as a pack in the parameter's mode and mounts it beside the folder source.
    WriteFile("tree.pack", SavePack("tree", GetParam()));
    manager_->AddSource("tree.pack");
    EXPECT_EQ(NamesAndTypes("tree.pack"), expected_);

    cResourceHandle xml;
    xml.AssignByName("z");
    ASSERT_TRUE(xml);
    // A resource mounted from a pack has no file path of its own.
    EXPECT_TRUE(xml.Get()->GetSource().path.empty());
    cMemoryStream text;
    xml.GetAs<cXmlResource>()->GetDocument().Save(text);
    // Saving adds the XML declaration and puts each child on its own tab-indented line, while the
    // leading text stays on the root's line.
    EXPECT_EQ(Bytes(text), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<z a=\"1\">text\n\t<child b=\"2\"/>\n\t<child/>\n</z>");

    // FindInTable gives a pointer without a reference; AddRef loads the data and ReleaseResource
    // gives the reference back.
    cResource* inner = FindInTable(cResourceManager::GetDataTable(), "inner");
    inner->AddRef();
    EXPECT_EQ(Bytes(static_cast<cDataResource*>(inner)->GetStream()), "inner");
    ReleaseResource(inner);
    // Holders let go before their source goes: removing a source deletes its resources.
    xml.Release();
}

std::string PackModeName(const ::testing::TestParamInfo<int>& info) {
    const char* const names[] = {"Compressed", "CompressedWhereSmaller", "Stored"};
    // Indexed by the parameter, which is only ever 0, 1 or 2.
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Modes, PackRoundTripTest, ::testing::Values(0, 1, 2), PackModeName);

TEST_F(ResourcePackTest, SameNameInTwoFoldersGoesToTheFileRegisteredLater) {
    // Sub-folders are scanned before a folder's own files, so a/x.xml registers first and the root
    // X.XML, registered later, takes the lower-cased name "x".
    WriteFile("tree/X.XML", "<top/>");
    WriteFile("tree/a/x.xml", "<inner/>");
    manager_->AddSource("tree");
    cResourceHandle handle;
    handle.AssignByName("x");
    ASSERT_TRUE(handle);
    // The root element "top" shows that the later file won.
    EXPECT_EQ(handle.GetAs<cXmlResource>()->GetDocument().GetRoot().name, "top");
}

TEST_F(ResourcePackTest, StoredPackUsesNoMethodAndCompressedPackZlibWhereItHelps) {
    // Ten thousand zero bytes shrink under Zlib, while a three-byte file would not.
    WriteFile("mixed/zeros.bin", std::string(10000, '\0'));
    WriteFile("mixed/tiny.bin", "abc");
    manager_->AddSource("mixed");

    const std::string stored = SavePack("mixed", 2);
    // A stored pack writes four zero bytes where the header method goes.
    EXPECT_EQ(stored.substr(4, 4), std::string(4, '\0')); // empty header method
    WriteFile("mixed.pack", stored);
    manager_->AddSource("mixed.pack");
    for (const auto& resource : manager_->FindSource("mixed.pack")->GetResources())
        EXPECT_EQ(resource->GetSource().method, "") << resource->GetName();
    manager_->RemoveSource("mixed.pack");

    // Mode 0 always keeps the default method's output; mode 1 keeps it only when it is smaller.
    for (const auto& [mode, tinyMethod] : {std::pair<int, std::string>{0, "Zlib"}, {1, ""}}) {
        WriteFile("mixed.pack", SavePack("mixed", mode));
        manager_->AddSource("mixed.pack");
        std::map<std::string, std::string> methods;
        for (const auto& resource : manager_->FindSource("mixed.pack")->GetResources())
            methods[resource->GetName()] = resource->GetSource().method;
        EXPECT_EQ(methods["zeros"], "Zlib") << mode;
        EXPECT_EQ(methods["tiny"], tinyMethod) << mode;
        cResource* zeros = FindInTable(cResourceManager::GetDataTable(), "zeros");
        zeros->AddRef();
        // The compressed entry must decompress to its exact bytes.
        EXPECT_EQ(Bytes(static_cast<cDataResource*>(zeros)->GetStream()), std::string(10000, '\0'));
        ReleaseResource(zeros);
        manager_->RemoveSource("mixed.pack");
    }
}

TEST_F(ResourcePackTest, DirectoryIsReversedUnderBigEndianFlag) {
    cMemoryStream stream;
    // The flag makes the writer reverse byte order until Restore.
    cByteOrderScope bigEndian(true);
    WritePackDirectory(stream, {cPackEntry{1, 2, 3, 4, 5}});
    bigEndian.Restore();
    const std::string bytes = Bytes(stream);
    // One entry of five values takes 24 bytes; the first eight hold two big-endian ones, the entry
    // count and the offset, and the last four hold the method index 5.
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\0\0\0\1\0\0\0\1", 8));
    EXPECT_EQ(bytes.substr(20, 4), std::string("\0\0\0\5", 4));

    stream.SetSize(0);
    // Written again without the flag, the directory must read back with the same values.
    WritePackDirectory(stream, {cPackEntry{1, 2, 3, 4, 5}});
    stream.Seek(0, cStream::kSeekBegin);
    std::vector<cPackEntry> entries;
    ASSERT_TRUE(ReadPackDirectory(stream, entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].offset, 1u);
    EXPECT_EQ(entries[0].methodIndex, 5u);
}

// Every damaged pack fails to mount with a log line, without reading outside the file.
TEST_F(ResourcePackTest, DamagedPacksDoNotMount) {
    for (const char* fixture :
         {"truncated_header", "header_size", "truncated_tables", "table_count", "unknown_method", "directory_count",
          "truncated_directory", "name_index", "type_index", "method_index", "entry_range", "entry_offset"}) {
        // Names the failing fixture in each assertion message of this iteration.
        SCOPED_TRACE(fixture);
        WriteFile("damaged.pack", ReadFixture(std::string("damaged/") + fixture + ".pack"));
        // Made before AddSource, so it catches the log line of the mount; it unhooks when the
        // iteration ends.
        LogCapture log;
        manager_->AddSource("damaged.pack");
        EXPECT_TRUE(manager_->FindSource("damaged.pack")->GetResources().empty());
        EXPECT_TRUE(log.Contains("damaged resource pack damaged.pack"));
        // A failed mount must not leave a resource named "a" in the data table.
        EXPECT_EQ(FindInTable(cResourceManager::GetDataTable(), "a"), nullptr);
        // Removed each time, so every fixture mounts fresh.
        manager_->RemoveSource("damaged.pack");
    }
}

TEST_F(ResourcePackTest, DamagedEntryFailsAloneWithLogLine) {
    WriteFile("damaged.pack", ReadFixture("damaged/bad_zlib.pack"));
    manager_->AddSource("damaged.pack");
    // The directory is sound, so all three entries mount; damage shows up only when an entry
    // loads.
    ASSERT_EQ(manager_->FindSource("damaged.pack")->GetResources().size(), 3u);

    cResource* good = FindInTable(cResourceManager::GetDataTable(), "good");
    good->AddRef();
    EXPECT_EQ(Bytes(static_cast<cDataResource*>(good)->GetStream()), std::string(1000, 'z'));
    ReleaseResource(good);

    // Damaged zlib data, and a plain size no entry of this size could hold.
    for (const char* name : {"broken", "huge"}) {
        SCOPED_TRACE(name);
        cResource* resource = FindInTable(cResourceManager::GetDataTable(), name);
        LogCapture log;
        // AddRef still returns a count of 1 when the load fails; the failure is only logged and
        // the stream is left empty.
        EXPECT_EQ(resource->AddRef(), 1);
        EXPECT_FALSE(log.GetLines().empty());
        EXPECT_EQ(static_cast<cDataResource*>(resource)->GetStream().GetSize(), 0u);
        ReleaseResource(resource);
    }
}

TEST_F(ResourcePackTest, FileWithoutMagicIsAnEmptySourceWithoutLogLine) {
    // Without the pack magic the file counts as an empty source, and unlike the damaged packs it
    // logs nothing.
    WriteFile("damaged.pack", "RDFX and more");
    LogCapture log;
    manager_->AddSource("damaged.pack");
    EXPECT_TRUE(manager_->FindSource("damaged.pack")->GetResources().empty());
    EXPECT_TRUE(log.GetLines().empty());
}

TEST(BinaryXmlTest, RoundTripKeepsNamesTextsAttributesAndOrder) {
    cMemoryStream source;
    // Holds an empty attribute, text before a child, and two "b" elements split by an "a", so that
    // names, texts and sibling order are all checked.
    const std::string text = "<root k=\"v\" e=\"\">top<b x=\"1\" y=\"2\">inner</b><a/><b>second</b></root>";
    source.Write(text.data(), static_cast<uint32_t>(text.size()));
    source.Seek(0, cStream::kSeekBegin);
    XmlDocument document;
    ASSERT_TRUE(document.Load(source));

    cMemoryStream binary;
    WriteBinaryXml(binary, document.GetRoot());
    binary.Seek(0, cStream::kSeekBegin);
    XmlNode copy("");
    ASSERT_TRUE(ReadBinaryXml(binary, copy));
    // The reader must use up exactly the bytes that were written.
    EXPECT_TRUE(binary.IsEof());

    cMemoryStream a, b;
    document.GetRoot().Write(a, "");
    copy.Write(b, "");
    // Both trees are compared through their text form.
    EXPECT_EQ(Bytes(a), Bytes(b));
}

TEST(BinaryXmlTest, DamagedCountsFailWithoutOverrunning) {
    XmlNode element("e");
    element.AddAttribute("a")->text = "1";
    element.AddChild(std::make_unique<XmlNode>("c"));
    cMemoryStream binary;
    WriteBinaryXml(binary, element);
    const std::string good = Bytes(binary);
    // Cut short, and a child count far beyond the data.
    std::string huge = good;
    // The four bytes 21 from the end become 0x7fffffff, the largest positive 32-bit value, which
    // the comment above names as the child count.
    huge.replace(good.size() - 21, 4, "\xff\xff\xff\x7f");
    // Two inputs: the good bytes less their last three, and the huge count; each must fail and
    // log.
    for (const std::string& bytes : {good.substr(0, good.size() - 3), huge}) {
        cMemoryStream stream;
        stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        stream.Seek(0, cStream::kSeekBegin);
        XmlNode copy("");
        LogCapture log;
        EXPECT_FALSE(ReadBinaryXml(stream, copy));
        EXPECT_FALSE(log.GetLines().empty());
    }
}

} // namespace
