// The resource model: sources and name tables, handles, loading on first reference and unloading on last
// release, declaration files, and the "xml" and "data" types.
#include "ResourceTestUtil.h"

#include "framework/XmlNode.h"
#include "resource_man/XmlAttributeUtils.h"
#include "resource_man/cDataResource.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"
#include "resource_man/cResourcePack.h"
#include "resource_man/cXmlResource.h"

#include <barrier>
#include <thread>

namespace {

// The manager is process-wide, so TearDown removes all four source folders after every test,
// whether the test added them or not, before the base fixture's cleanup runs.
class ResourceManagerTest : public ScratchFolderTest {
protected:
    void TearDown() override {
        for (const char* source : {"first", "second", "data", "declared"})
            manager_->RemoveSource(source);
        ScratchFolderTest::TearDown();
    }

    // Looks a name up in the common table; the tests expect null when it is absent.
    cResource* Common(const std::string& name) { return FindInTable(cResourceManager::GetCommonTable(), name); }

    cResourceManager* manager_ = cResourceManager::Instance();
};

// Both folders hold pic.cnt; the source added later replaces the table entry with a resource
// object of its own.
TEST_F(ResourceManagerTest, LaterSourceWinsAndRemovingSourcesKeepsOtherEntries) {
    WriteFile("first/pic.cnt", "1");
    WriteFile("second/pic.cnt", "2");
    manager_->AddSource("first");
    cResource* fromFirst = Common("pic");
    ASSERT_NE(fromFirst, nullptr);
    manager_->AddSource("second");
    cResource* fromSecond = Common("pic");
    ASSERT_NE(fromSecond, nullptr);
    EXPECT_NE(fromFirst, fromSecond);

    // Removing the source that owns the entry erases the name; the first source's resource is not found again.
    manager_->RemoveSource("second");
    // The name is gone rather than falling back to the first source's resource; only removing and
    // re-adding "first" brings it back.
    EXPECT_EQ(Common("pic"), nullptr);
    manager_->RemoveSource("first");
    manager_->AddSource("first");
    EXPECT_NE(Common("pic"), nullptr);

    // Removing the earlier source leaves the later source's entry in place.
    manager_->AddSource("second");
    // Here "second" was added after "first", so its object owns the entry and must survive the
    // removal of "first".
    fromSecond = Common("pic");
    manager_->RemoveSource("first");
    EXPECT_EQ(Common("pic"), fromSecond);
}

TEST_F(ResourceManagerTest, AddingAPathTwiceKeepsTheFirstSource) {
    WriteFile("first/pic.cnt", "1");
    manager_->AddSource("first");
    cResource* resource = Common("pic");
    manager_->AddSource("first");
    EXPECT_EQ(Common("pic"), resource);
    EXPECT_EQ(manager_->FindSource("first")->GetResources().size(), 1u);
}

// The first handle assignment calls Load, copying a handle adds a reference, and the last release
// calls Unload while the object stays in the table.
TEST_F(ResourceManagerTest, FirstReferenceLoadsAndLastReleaseUnloads) {
    WriteFile("first/pic.cnt", "1");
    manager_->AddSource("first");
    EXPECT_EQ(cCountingResource::loads, 0);
    {
        cResourceHandle a, b;
        a.AssignFromTable(cResourceManager::GetCommonTable(), "pic");
        EXPECT_EQ(cCountingResource::loads, 1);
        b = a;
        EXPECT_EQ(a.Get()->GetRefCount(), 2);
        // Assigning the resource a handle already holds neither unloads nor reloads it.
        a.AssignFromTable(cResourceManager::GetCommonTable(), "pic");
        EXPECT_EQ(a.Get()->GetRefCount(), 2);
        // With a still holding the resource, the count drops from 2 to 1 and nothing is unloaded.
        b.Release();
        EXPECT_EQ(cCountingResource::unloads, 0);
    }
    // Leaving the scope released a, the last reference: one load, one unload, count 0.
    EXPECT_EQ(cCountingResource::loads, 1);
    EXPECT_EQ(cCountingResource::unloads, 1);
    EXPECT_EQ(Common("pic")->GetRefCount(), 0);

    // A later reference loads again from the kept object.
    cResourceHandle again;
    again.AssignFromTable(cResourceManager::GetCommonTable(), "pic");
    EXPECT_EQ(cCountingResource::loads, 2);
}

// Each loop pass first gives the handle "doc" with one reference, then a name that finds nothing,
// which must empty the handle and drop doc's count back to 0.
TEST_F(ResourceManagerTest, HandleGivenEmptyOrForeignNameBecomesEmptyAndReleases) {
    WriteFile("first/pic.cnt", "1");
    WriteFile("first/doc.xml", "<doc/>");
    manager_->AddSource("first");
    for (const char* name : {"", "missing", "pic"}) {
        cResourceHandle handle;
        handle.AssignByName("doc");
        ASSERT_TRUE(handle);
        cResource* doc = handle.Get();
        // "pic" lives in another type's table only.
        handle.AssignByName(name);
        EXPECT_FALSE(handle) << name;
        EXPECT_EQ(doc->GetRefCount(), 0) << name;
    }
}

// Eight threads take the first reference at the same moment, then release at the same moment; only
// one load and one unload may result.
TEST_F(ResourceManagerTest, RacingFirstReferencesLoadExactlyOnce) {
    WriteFile("first/pic.cnt", "1");
    manager_->AddSource("first");
    cResource* resource = Common("pic");
    // The load delay keeps the other threads arriving while the first load is still running.
    cCountingResource::loadDelay = 20;
    constexpr int kThreads = 8;
    // One barrier serves both rounds, since it opens again once all eight threads have arrived.
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            resource->AddRef();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(cCountingResource::loads, 1);
    EXPECT_EQ(resource->GetRefCount(), kThreads);

    threads.clear();
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            ReleaseResource(resource);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(cCountingResource::unloads, 1);
    EXPECT_EQ(resource->GetRefCount(), 0);
}

TEST_F(ResourceManagerTest, ReleasingNullOrUnreferencedResourceChangesNothing) {
    WriteFile("first/pic.cnt", "1");
    manager_->AddSource("first");
    // A null resource yields -1 from both the free function and the manager's method.
    EXPECT_EQ(ReleaseResource(nullptr), -1);
    EXPECT_EQ(manager_->ReleaseResource(nullptr), -1);
    // Releasing a resource nobody references returns 0 and does not unload it; the count never
    // goes below zero.
    EXPECT_EQ(ReleaseResource(Common("pic")), 0);
    EXPECT_EQ(cCountingResource::unloads, 0);
}

// Of four elements only Alpha and Gamma declare resources; Beta's element is not "resource" and
// the third has no name.
TEST_F(ResourceManagerTest, DeclarationFileIsReadOnFirstReference) {
    WriteFile("declared/list.resource", "<list>"
                                        "<resource name=\"Alpha\" type=\"counting\" value=\"old\"/>"
                                        "<other name=\"Beta\" type=\"counting\"/>"
                                        "<resource type=\"counting\"/>"
                                        "<resource name=\"Gamma\" type=\"counting\"/>"
                                        "</list>");
    manager_->AddSource("declared");
    // Declared names keep their letter case; elements other than "resource", or without a name, declare nothing.
    ASSERT_NE(Common("Alpha"), nullptr);
    EXPECT_EQ(Common("Beta"), nullptr);
    EXPECT_EQ(manager_->FindSource("declared")->GetResources().size(), 2u);
    // Declared resources read no XML until they are first referenced.
    EXPECT_EQ(cCountingResource::xmlLoads, 0);

    // The element is read when the resource is first referenced, from the file as it is then.
    WriteFile("declared/list.resource",
              "<list><resource name=\"Gamma\" type=\"counting\"/><resource name=\"Alpha\" value=\"new\"/></list>");
    cResourceHandle handle;
    handle.AssignFromTable(cResourceManager::GetCommonTable(), "Alpha");
    // The rewritten file is read at that moment: one XML read, no call to Load, and Alpha gets
    // "new" although the file's element carries no type now.
    EXPECT_EQ(cCountingResource::xmlLoads, 1);
    EXPECT_EQ(cCountingResource::loads, 0);
    EXPECT_EQ(handle.GetAs<cCountingResource>()->declaredValue, "new");

    // An element that is gone loads nothing, yet the resource counts as referenced.
    WriteFile("declared/list.resource", "<list/>");
    cResourceHandle gone;
    gone.AssignFromTable(cResourceManager::GetCommonTable(), "Gamma");
    // Gamma's element is gone, so the XML read count stays at 1, yet the handle holds one
    // reference.
    EXPECT_EQ(cCountingResource::xmlLoads, 1);
    EXPECT_EQ(gone.Get()->GetRefCount(), 1);
}

TEST_F(ResourceManagerTest, DeclarationFileDeclaringNothingIsData) {
    WriteFile("declared/Empty.resource", "<list><item name=\"x\"/></list>");
    manager_->AddSource("declared");
    // A declaration file with no resource element becomes a data resource named after the file,
    // found as "empty" although the file is Empty.resource, and not marked declared.
    cResource* resource = FindInTable(cResourceManager::GetDataTable(), "empty");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->GetTypeName(), "data");
    EXPECT_FALSE(resource->GetSource().declared);
}

// Creation falls back to the "data" type for an unknown type or extension, while the extension
// lookup gives an empty string for "zzz" rather than "data".
TEST_F(ResourceManagerTest, UnknownTypesAndExtensionsGiveData) {
    cResourceSource source;
    EXPECT_EQ(manager_->CreateResource("no_such_type", "a", source)->GetTypeName(), "data");
    EXPECT_EQ(manager_->CreateResourceForExtension("zzz", "a", source)->GetTypeName(), "data");
    EXPECT_EQ(manager_->CreateResourceForExtension("xml", "a", source)->GetTypeName(), "xml");
    EXPECT_EQ(manager_->GetTypeForExtension("cnt"), "counting");
    EXPECT_EQ(manager_->GetTypeForExtension("zzz"), "");
}

TEST_F(ResourceManagerTest, XmlAndDataResourcesLoadTheirFiles) {
    WriteFile("data/menu.xml", "<menu title=\"main\"><item/></menu>");
    WriteFile("data/notes.bin", std::string("a\0b", 3));
    manager_->AddSource("data");

    cResourceHandle xml;
    xml.AssignByName("menu");
    ASSERT_TRUE(xml);
    XmlNode& root = xml.GetAs<cXmlResource>()->GetDocument().GetRoot();
    EXPECT_EQ(root.name, "menu");
    EXPECT_EQ(GetXmlAttribute(&root, "title", ""), "main");
    EXPECT_EQ(root.GetChildCount(), 1);
    // Releasing the last reference empties the document, yet root stays usable to read its child
    // count of 0 afterwards.
    xml.Release();
    EXPECT_EQ(root.GetChildCount(), 0);

    cResource* notes = FindInTable(cResourceManager::GetDataTable(), "notes");
    ASSERT_NE(notes, nullptr);
    // The first reference loads all three bytes, the embedded zero among them, and the source
    // reports size 3.
    notes->AddRef();
    cMemoryStream& bytes = static_cast<cDataResource*>(notes)->GetStream();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize()), std::string("a\0b", 3));
    EXPECT_EQ(notes->GetSource().GetSize(), 3u);
    ReleaseResource(notes);
    // The last release unloads, leaving the stream empty.
    EXPECT_EQ(bytes.GetSize(), 0u);
}

TEST_F(ResourceManagerTest, MissingLooseFileFailsToLoadButStaysReferenced) {
    WriteFile("data/gone.bin", "x");
    manager_->AddSource("data");
    // The file disappears after the source was scanned, so the entry exists but its load must
    // fail.
    std::filesystem::remove(root_ / "data/gone.bin");
    cResource* gone = FindInTable(cResourceManager::GetDataTable(), "gone");
    ASSERT_NE(gone, nullptr);
    LogCapture log;
    // A failed load still counts as a reference: AddRef returns 1, the log names the unopened
    // file, and the stream stays empty.
    EXPECT_EQ(gone->AddRef(), 1);
    EXPECT_TRUE(log.Contains("Could not open file"));
    EXPECT_EQ(static_cast<cDataResource*>(gone)->GetStream().GetSize(), 0u);
    ReleaseResource(gone);
}

TEST(ResourceDumpTest, ListsReferencedResourcesInEitherOrderOfSize) {
    class cSized : public cResource {
    public:
        cSized(const std::string& name, uint32_t size) : cResource(name, cResourceSource()), size_(size) {}
        bool Load() override { return true; }
        bool Unload() override { return true; }
        void GetInfo(cResourceInfo& info) override { info = {GetName(), size_}; }
        std::string GetTypeName() override { return "sized"; }

    private:
        uint32_t size_;
    };
    // Only big and small get a reference; idle is never listed.
    cSized big("big", 3000000), small("small", 1000000), idle("idle", 5);
    big.AddRef();
    small.AddRef();
    // Sizes are printed divided by one million with two decimals: 3000000 becomes 3.00 and 1000000
    // becomes 1.00.
    cResourceTable table{{"big", &big}, {"small", &small}, {"idle", &idle}};
    using Order = cResourceManager::DumpOrder;
    const std::pair<Order, std::vector<std::string>> cases[] = {
        {Order::kSmallestFirst, {"name: small", "size: 1.00", "name: big", "size: 3.00"}},
        {Order::kLargestFirst, {"name: big", "size: 3.00", "name: small", "size: 1.00"}}};
    for (const auto& [order, records] : cases) {
        LogCapture log;
        cResourceManager::DumpTable(table, "itexture", order);
        std::vector<std::string> expected = {"beginning dumping resource list", "resource type: itexture",
                                             "total size: 4.00"};
        expected.insert(expected.end(), records.begin(), records.end());
        // The line count must match exactly, so there is no line for idle and none beyond the two
        // records.
        ASSERT_EQ(log.GetLines().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NE(log.GetLines()[i].find(expected[i]), std::string::npos) << log.GetLines()[i];
    }
}

// Only the exact texts "1" and "true" count as true; other letter cases, "0", empty text and "yes"
// do not.
TEST(NodeValueToBoolTest, OnlyOneAndTrueAreTrue) {
    XmlNode element("e");
    const std::pair<const char*, bool> cases[] = {{"1", true},  {"true", true}, {"TRUE", false}, {"True", false},
                                                  {"0", false}, {"", false},    {"yes", false}};
    for (const auto& [text, expected] : cases) {
        // The attribute is named after its own text, giving each case its own attribute on the
        // element.
        XmlNode* attribute = element.AddAttribute(text);
        attribute->text = text;
        EXPECT_EQ(NodeValueToBool(attribute), expected) << text;
    }
    // A null node reads as false.
    EXPECT_FALSE(NodeValueToBool(nullptr));
}

} // namespace
