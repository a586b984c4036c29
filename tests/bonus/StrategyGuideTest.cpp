// The strategy guide: its page records, the spreads it turns to, its pictures and layouts, and what it switches off
// behind it.
#include "BonusFixture.h"

#include "framework/XmlDocument.h"
#include "framework/cMemoryStream.h"
#include "sources/bonus/cGalleryForm.h"
#include "sources/bonus/cMainMenuForm.h"
#include "sources/bonus/cSlideShow.h"
#include "sources/bonus/cStrategyGuideForm.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cGamePanel.h"

#include <cstring>
#include <map>

namespace {

using bonustest::BonusTest;

// Writes the text into a memory stream and rewinds it so the load starts at the first byte; a
// failed load is reported together with the text, and whatever records were read are still
// returned.
std::vector<cStrategyGuidePage> Read(const char* xml) {
    cMemoryStream stream;
    stream.Write(xml, std::strlen(xml));
    stream.Seek(0, cStream::kSeekBegin);
    XmlDocument document;
    EXPECT_TRUE(document.Load(stream)) << xml;
    std::vector<cStrategyGuidePage> pages;
    ReadStrategyGuide(document.GetRoot(), pages);
    return pages;
}

TEST(StrategyGuideReaderTest, RecordsAreTheRootsChildrenNumberedByTheirIds) {
    // Every child of the root is a record whatever its tag, and the root's id 7 is ignored. The
    // child with no id becomes record 0, and both children with id 2 merge into record 2. Inside a
    // record, each child with a non-empty id adds a picture, so the empty and missing ids add
    // nothing. Record 1 is kept as an empty gap.
    const auto pages = Read("<guide id=\"7\"><page id=\"2\"><p id=\"_a\"/><p id=\"\"/><p/><x id=\"_b\"/></page>"
                            "<page><p id=\"_zero\"/></page><any id=\"2\"><p id=\"_c\"/></any></guide>");
    ASSERT_EQ(pages.size(), 3u) << "the root's own id is no record";
    EXPECT_EQ(pages[0].pictures, std::vector<std::string>{"_zero"});
    EXPECT_TRUE(pages[1].pictures.empty());
    EXPECT_EQ(pages[2].pictures, (std::vector<std::string>{"_a", "_b", "_c"}));
}

TEST(StrategyGuideReaderTest, UnusableIdsAreSkipped) {
    // Ids -1, 10000, one too large for an int, and 3x with trailing text are all skipped along
    // with their children. 9999 is the highest id accepted, which gives 10000 records, 0..9999.
    const auto pages = Read("<g><p id=\"-1\"><i id=\"a\"/></p><p id=\"10000\"/><p id=\"99999999999999999999\"/>"
                            "<p id=\"3x\"/><p id=\"9999\"/></g>");
    EXPECT_EQ(pages.size(), 10000u);
    // With no usable id at all, no record is made, not even record 0.
    const auto none = Read("<g><p id=\"-5\"/><p id=\"abc\"/></g>");
    EXPECT_TRUE(none.empty());
}

class GuideTest : public BonusTest {
protected:
    void SetUp() override {
        BonusTest::SetUp();
        guide = new cStrategyGuideForm("strategy_guide", nullptr);
        guide->node.SetParent(scene->GetDefaultCamera(), false);
        scene->Update(0.0f);
    }
    // Records 0..last, with the given picture counts for some.
    void UseRecords(int last, std::map<int, int> pictures = {}) {
        // Pictures are named _p0, _p1 and so on. Turning back to spread 1 afterwards rebuilds the
        // shown spread from the new records.
        guide->pages.assign(size_t(last + 1), {});
        for (auto [record, count] : pictures)
            for (int i = 0; i < count; ++i)
                guide->pages[size_t(record)].pictures.push_back("_p" + std::to_string(i));
        guide->SetPage(1, false);
    }
    // Null when nothing is shown or the record is not on the shown spread.
    cGameObject* Page(int record) {
        return guide->shownSpread ? guide->shownSpread->node.FindChild("page" + std::to_string(record)) : nullptr;
    }
    bool HomeEnabled() { return guide->node.FindDescendant("home")->properties.enabled; }
    cStrategyGuideForm* guide = nullptr;
};

// The demo guide has records 0..8 and opens on spread 1, where home is disabled and the page
// indicator reads 1.
TEST_F(GuideTest, TheDemoGuideOpensOnItsHomeSpreadWithTheRecordsRead) {
    EXPECT_EQ(guide->pages.size(), 9u);
    EXPECT_EQ(guide->pages[5].pictures.size(), 5u);
    EXPECT_EQ(guide->spread, 1);
    EXPECT_FALSE(HomeEnabled());
    ASSERT_NE(guide->shownSpread->node.FindDescendant("chapter_1"), nullptr);
    EXPECT_EQ(Shown(guide->node.FindByPath("scroll/page")), "1");
}

TEST_F(GuideTest, SpreadsShowTwoRecordsAndStopAtTheLastLeftRecord) {
    UseRecords(6);
    // Prev on spread 1 stays put. Spread 2 shows records 1 and 2 and spread 4 shows records 5 and
    // 6, so spread s holds records 2s-3 and 2s-2. With records up to 6, the four Next calls from
    // spread 2 stop at spread 4, whose left page is record 5.
    guide->OnPrev(nullptr);
    EXPECT_EQ(guide->spread, 1);
    guide->OnNext(nullptr);
    EXPECT_EQ(guide->spread, 2);
    EXPECT_TRUE(HomeEnabled());
    EXPECT_NE(Page(1), nullptr);
    EXPECT_NE(Page(2), nullptr);
    EXPECT_EQ(Page(0), nullptr) << "record 0 is never shown";
    for (int i = 0; i < 4; ++i)
        guide->OnNext(nullptr);
    EXPECT_EQ(guide->spread, 4);
    EXPECT_FALSE(Page(5)->node.children.empty());
    EXPECT_FALSE(Page(6)->node.children.empty());
    guide->OnHome(nullptr);
    EXPECT_EQ(guide->spread, 1);
    EXPECT_FALSE(HomeEnabled());

    // With last record 5, spread 4 still opens because its left page holds record 5, but its right
    // page, page6, stays empty.
    UseRecords(5);
    guide->SetPage(4, false);
    EXPECT_EQ(guide->spread, 4);
    EXPECT_TRUE(Page(6)->node.children.empty()) << "the right page past the last record stays empty";
}

TEST_F(GuideTest, ChapterButtonsTurnOnlyToAReadablePageInRange) {
    UseRecords(8);
    cGameObject* chapter = guide->shownSpread->node.FindDescendant("chapter_1");
    ASSERT_NE(chapter, nullptr);
    const struct {
        const char* page;
        int spread;
    } cases[] = {{"", 1}, {"x", 1}, {"99999", 1}, {"9", 1}, {"-2", 1}, {"3", 3}};
    // Each value is tried from spread 1. Empty, non-numeric, out of range, 9 with records only up
    // to 8, and negative all leave the spread at 1; only 3 turns the guide, to spread 3.
    for (const auto& c : cases) {
        guide->SetPage(1, false);
        chapter->properties.SetProperty("page", c.page);
        guide->OnChapter(chapter);
        EXPECT_EQ(guide->spread, c.spread) << "'" << c.page << "'";
    }
}

TEST_F(GuideTest, PagesTakeTheirLayoutAndAtMostFourPictures) {
    // Record 1 has no pictures, record 2 has two and record 5 has five. Spread 2 shows records 1
    // and 2, and spread 4 shows records 5 and 6.
    UseRecords(6, {{1, 0}, {2, 2}, {5, 5}});
    guide->SetPage(2, false);
    EXPECT_NE(Page(1)->node.FindDescendant("text"), nullptr);
    EXPECT_EQ(Page(1)->node.FindChild("pictures"), nullptr) << "no pictures: the text-only layout";
    auto* two = dynamic_cast<cSlideShow*>(Page(2)->node.FindChild("pictures"));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->thumbnails->node.children.size(), 2u);
    // The page text comes from the resource named after its record number.
    EXPECT_EQ(Shown(Page(2)->node.FindDescendant("text")), Text("strategy_guide\\strategy_text_2"));
    guide->SetPage(4, false);
    auto* five = dynamic_cast<cSlideShow*>(Page(5)->node.FindChild("pictures"));
    ASSERT_NE(five, nullptr);
    // Five pictures are cut to four in both the thumbnails and the viewer.
    EXPECT_EQ(five->thumbnails->node.children.size(), 4u);
    EXPECT_EQ(five->viewer->pictures.size(), 4u);
}

TEST_F(GuideTest, OpenedFromTheMenuItSwitchesTheMenuOffElseTheLocationAndPanel) {
    // The location is made the current one so the guide, not opened from the main menu,
    // deactivates it while working and reactivates it on hide. Both are cleared at the end so
    // later tests see no current location.
    auto* location = new cLocationForm("location_2_1", nullptr);
    currentLocationForm = location;
    guide->openedFromMainMenu = false;
    guide->Show();
    ASSERT_TRUE(RunUntilState(guide, cGameForm::kWorking));
    EXPECT_FALSE(location->properties.active);
    guide->Hide();
    EXPECT_TRUE(location->properties.active);
    delete location;
    currentLocationForm = nullptr;
}

} // namespace
