// XML documents: what the reader makes of its inputs (trees or failure messages), the writer against a golden file,
// round trips, path lookup and the tree operations.
#include "framework/Xml.h"
#include "framework/XmlDocument.h"
#include "framework/XmlNode.h"
#include "framework/cEventMap.h"
#include "framework/cMemberDelegate.h"
#include "framework/cMemoryStream.h"
#include "platform/DebugOutput.h"

#include "MemoryStreamText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::StreamOf;

// A compact picture of a tree: name[attr=value,...]{text}(children...), line feeds shown as "\n".
std::string Dump(const XmlNode& node) {
    auto show = [](const std::string& text) {
        std::string out;
        for (char c : text)
            out += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
        return out;
    };
    std::string out = show(node.name);
    if (node.firstAttribute) {
        out += "[";
        for (XmlNode* a = node.firstAttribute; a; a = a->next)
            out += show(a->name) + "=" + show(a->text) + (a->next ? "," : "");
        out += "]";
    }
    if (!node.text.empty()) {
        out += '{';
        out += show(node.text);
        out += '}';
    }
    if (node.firstChild) {
        out += "(";
        for (XmlNode* c = node.firstChild; c; c = c->next)
            out += Dump(*c) + (c->next ? " " : "");
        out += ")";
    }
    return out;
}

TEST(XmlReader, InputsToTreesOrFailures) {
    struct {
        const char* input;
        const char* tree;    // the tree read, or null when the read fails
        const char* message; // the failure message
    } cases[] = {
        // Attributes, entities in values, empty elements.
        {"<a b=\"1\" c=\"x&amp;y\"/>\n", "a[b=1,c=x&y]", ""},
        {"<a b=\"&quot;q&quot;\" c=\"l1&#xD;&#xA;l2&#xA;l3\" d=\"&amp;quot;\"/>\n", "a[b=\"q\",c=l1\\nl2\\nl3,d=\"]",
         ""},
        {"<a b = \"1\"/> ", "a[b=1]", ""},
        // Element text: trimmed, only &amp; and &quot; decoded, the rest kept as written.
        {"<a>  word  </a>\n", "a{word}", ""},
        {"<a>&quot;&lt;&gt;&apos;&#xD;&#xA;</a>\n", "a{\"&lt;&gt;&apos;&#xD;&#xA;}", ""},
        {"<a><b>1</b><c/></a>\n", "a(b{1} c)", ""},
        // Declaration, byte-order mark, comments.
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r/>\n", "r", ""},
        {"\xEF\xBB\xBF<r x=\"1\"/>\n", "r[x=1]", ""},
        {"<!-- note --><r/>\n", "r", ""},
        {"<r><!-- a - b -- ><c/></r>\n", "r(c)", ""},
        // A comment whose closing "--" sits inside its own opening token runs on to the next "--".
        {"<r><!--x--><c/><!-- y --><d/></r>\n", "r(d)", ""},
        // Unclosed elements and a truncated last tag are not failures.
        {"<r><c>text\n", "r(c{text})", ""},
        // The byte whose read reaches the end of the stream is never taken.
        {"<r><c>text", "r(c{tex})", ""},
        {"<r><c/>", "r(c)", ""},
        {"<a/>", "a", ""},
        // Empty or blank input: an empty root.
        {"", "", ""},
        {" \n\t ", "", ""},
        // A line break after a name belongs to the name.
        {"<a\n b=\"1\"/>\n", "a\\n[b=1]", ""},
        // A second top-level element renames the root and adds to it.
        {"<a x=\"1\"><c/></a><b y=\"2\"/>\n", "b[x=1,y=2](c)", ""},
        // Failures.
        {"<a><b/>text</a>\n", nullptr, "XmlError::Open tag waiting, but found :text\n"},
        {"text<a/>\n", nullptr, "XmlError::Open tag waiting, but found :text\n"},
        {"<a><b></c></a>\n", nullptr, "Xml::Looking for name b but found\n"},
        {"</a>\n", nullptr, "Xml::Looking for name  but found\n"},
        {"<a/></a>\n", nullptr, "Xml::Looking for name  but found\n"},
        {"<a / >\n", "a", ""},
        {"<a /x>\n", nullptr, "Xml::Missed close branch in node a\n"},
        {"<a b/>\n", nullptr, "Xml::Expected '=' but found /\n"},
        {"<a b>\n", nullptr, "Xml::Expected '=' but found >\n"},
    };
    for (const auto& c : cases) {
        cMemoryStream stream = StreamOf(c.input);
        Xml parser(stream);
        std::unique_ptr<XmlNode> tree = parser.Parse();
        if (c.tree) {
            ASSERT_TRUE(tree) << c.input << " -> " << parser.GetMessage();
            EXPECT_EQ(Dump(*tree), c.tree) << c.input;
            EXPECT_EQ(parser.GetMessage(), "");
        } else {
            EXPECT_FALSE(tree) << c.input << " -> " << Dump(*tree);
            EXPECT_EQ(parser.GetMessage(), c.message) << c.input;
        }
    }
}

TEST(XmlReader, TokensAndTextsAcrossTheReadBlocks) {
    // The reader takes the stream in blocks of 4096 bytes and whole runs of bytes at once: names, values and texts
    // of every length around a block's end, and streams ending right at one, read as byte by byte.
    for (size_t n : {4080u, 4087u, 4088u, 4089u, 4090u, 4091u, 4095u, 4096u, 4097u, 8190u}) {
        const std::string name(n, 'n'), value(n, 'v'), text(n, 't');
        cMemoryStream whole = StreamOf("<r a=\"" + value + "\"><" + name + ">" + text + "</" + name + "></r>");
        Xml parser(whole);
        std::unique_ptr<XmlNode> tree = parser.Parse();
        ASSERT_TRUE(tree) << n;
        EXPECT_EQ(Dump(*tree), "r[a=" + value + "](" + name + "{" + text + "})") << n;
        // Cut inside the text: the last byte read is the stream's end and is not taken.
        const std::string head = "<r>";
        cMemoryStream cut = StreamOf(head + text);
        tree = Xml(cut).Parse();
        ASSERT_TRUE(tree) << n;
        EXPECT_EQ(tree->text, text.substr(0, n - 1)) << n;
    }
}

// A stream that is no memory stream: it hands out at most a few bytes per read and, when told to, stops
// delivering before its end (a failing file) without ever reporting the end.
class cTrickleStream : public cStream {
public:
    cTrickleStream(std::string bytes, size_t step, size_t failAt = std::string::npos)
        : bytes_(std::move(bytes)), step_(step), failAt_(std::min(failAt, bytes_.size())) {}
    bool IsEof() override { return position_ == bytes_.size(); }
    uint32_t GetSize() override { return static_cast<uint32_t>(bytes_.size()); }
    bool SetSize(uint32_t) override { return false; }
    uint32_t Read(void* buffer, uint32_t count) override {
        const size_t n = std::min({size_t{count}, step_, failAt_ - position_});
        std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return static_cast<uint32_t>(n);
    }
    uint32_t Write(const void*, uint32_t) override { return 0; }
    uint32_t Seek(int32_t offset, int origin) override {
        position_ = SeekWithin(static_cast<uint32_t>(position_), GetSize(), offset, origin);
        return static_cast<uint32_t>(position_);
    }

private:
    std::string bytes_;
    size_t step_;
    size_t failAt_;
    size_t position_ = 0;
};

TEST(XmlReader, StreamsOfEveryKindReadAsByteByByte) {
    const std::string text = "<r a=\"v&amp;w\"><c>some text</c><d/></r>";
    const std::string tree = "r[a=v&w](c{some text} d)";
    for (size_t step : {1u, 3u, 7u, 4096u}) {
        cTrickleStream trickle(text, step);
        Xml parser(trickle);
        std::unique_ptr<XmlNode> read = parser.Parse();
        ASSERT_TRUE(read) << step;
        EXPECT_EQ(Dump(*read), tree) << step;
    }
    // Read starts at the stream's position; Load always reads the whole stream.
    cTrickleStream prefixed("junk" + text, 5);
    prefixed.Seek(4, cStream::kSeekBegin);
    XmlDocument document;
    ASSERT_TRUE(document.Read(prefixed));
    EXPECT_EQ(Dump(document.GetRoot()), tree);
    cTrickleStream whole(text, 4096);
    whole.Seek(10, cStream::kSeekBegin);
    ASSERT_TRUE(document.Load(whole));
    EXPECT_EQ(Dump(document.GetRoot()), tree);

    // A stream that stops delivering before its end never reaches it: its last byte delivered is taken, unlike
    // the byte whose read ends a stream.
    const std::string cut = "<r><c>text";
    cTrickleStream failing(cut + "more", 3, cut.size());
    std::unique_ptr<XmlNode> partial = Xml(failing).Parse();
    ASSERT_TRUE(partial);
    EXPECT_EQ(Dump(*partial), "r(c{text})");
    cMemoryStream ended = StreamOf(cut);
    EXPECT_EQ(Dump(*Xml(ended).Parse()), "r(c{tex})");

    // The input is cut into the tree's strings in place: it is parsed once.
    cMemoryStream once = StreamOf(text);
    Xml parser(once);
    EXPECT_TRUE(parser.Parse());
    EXPECT_FALSE(parser.Parse());
}

TEST(XmlReader, ReferencesAndStopsAroundTheScanWidth) {
    // Values and texts are scanned sixteen bytes at a time: a reference, the closing quote or '<', and the end of
    // the stream at every offset around those steps.
    for (size_t before = 0; before < 34; ++before) {
        for (size_t after = 0; after < 18; after += 5) {
            const std::string head(before, 'x'), tail(after, 'y');
            const std::string input = "<r a=\"" + head + "&amp;quot;" + tail + "\" b=\"" + head + "\">" + head +
                                      "&amp;" + tail + "&quot;</r>";
            cMemoryStream stream = StreamOf(input);
            std::unique_ptr<XmlNode> tree = Xml(stream).Parse();
            ASSERT_TRUE(tree) << input;
            EXPECT_EQ(Dump(*tree), "r[a=" + head + "\"" + tail + ",b=" + head + "]{" + head + "&" + tail + "\"}")
                << input;
            // Cut right after the value or the text: the closing byte is the stream's last and is not taken.
            cMemoryStream value = StreamOf("<r a=\"" + head + tail + "\"");
            tree = Xml(value).Parse();
            ASSERT_TRUE(tree);
            EXPECT_EQ(Dump(*tree), before + after ? "r[a=" + head + tail + "]" : "r[a=]") << before << " " << after;
            cMemoryStream texted = StreamOf("<r>" + head + "&amp;" + tail + "<");
            tree = Xml(texted).Parse();
            ASSERT_TRUE(tree);
            EXPECT_EQ(tree->text, head + "&" + tail) << before << " " << after;
        }
    }
    // Element text: the two replacements run one after the other.
    const struct {
        const char* text;
        const char* read;
    } texts[] = {
        {"&amp;quot;", "\""},   {"&amp;amp;quot;", "&amp;quot;"}, {"&&quot;", "&\""},
        {"&amp;&quot;", "&\""}, {"&quot;amp;", "\"amp;"},         {"&amp", "&amp"},
    };
    for (const auto& t : texts) {
        cMemoryStream stream = StreamOf(std::string("<r>") + t.text + "</r>");
        std::unique_ptr<XmlNode> tree = Xml(stream).Parse();
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->text, t.read) << t.text;
    }
}

TEST(XmlNode, ReadNodesOutliveTheirDocument) {
    XmlNode keeper("keeper");
    {
        cMemoryStream stream = StreamOf("<r><a x=\"1\"><b>text that is too long for a short string</b></a><c/></r>");
        XmlDocument document(stream);
        XmlNode* a = document.GetRoot().firstChild;
        ASSERT_TRUE(a);
        keeper.AddChild(a);
        // A read node deleted alone, before its document.
        delete document.GetRoot().firstChild;
        document.GetRoot().firstChild = nullptr;
    }
    // A tree whose strings are all in the input outlives its reader, and its strings take new text of their own.
    std::unique_ptr<XmlNode> alone;
    {
        cMemoryStream stream = StreamOf("<alone>its own text</alone>");
        alone = Xml(stream).Parse();
    }
    ASSERT_TRUE(alone);
    EXPECT_EQ(Dump(*alone), "alone{its own text}");
    XmlString copy = alone->text;
    alone->text = alone->text.view().substr(4);
    alone->name = std::string("renamed");
    EXPECT_EQ(Dump(*alone), "renamed{own text}");
    alone.reset();
    EXPECT_EQ(copy, "its own text");
    // The moved subtree is still whole; heap nodes join it and it is destroyed with its new owner.
    keeper.firstChild->firstChild->AddChild(std::make_unique<XmlNode>("d"));
    keeper.firstChild->AddAttribute("y")->text = "2";
    EXPECT_EQ(Dump(keeper), "keeper(a[x=1,y=2](b{text that is too long for a short string}(d)))");
}

TEST(XmlDocument, ReadKeepsOrClearsTheRoot) {
    XmlDocument document("old");
    document.GetRoot().text = "t";
    document.GetRoot().AddAttribute("stale");
    cMemoryStream good = StreamOf("<config><item id=\"a\"/></config>\n");
    EXPECT_TRUE(document.Read(good));
    EXPECT_EQ(Dump(document.GetRoot()), "config(item[id=a])");
    EXPECT_EQ(document.GetRoot().firstChild->parent, &document.GetRoot());

    cMemoryStream bad = StreamOf("<x>y<z/>w</x>\n");
    EXPECT_FALSE(document.Read(bad));
    EXPECT_EQ(document.GetRoot().firstChild, nullptr);
    EXPECT_EQ(document.GetRoot().firstAttribute, nullptr);
    EXPECT_EQ(document.GetRoot().name, "config"); // the name stays

    // Loading from a stream in the middle still reads all of it.
    cMemoryStream source = StreamOf("<r a=\"1\"/>\n");
    source.Seek(5, cStream::kSeekBegin);
    XmlDocument loaded(source);
    EXPECT_EQ(Dump(loaded.GetRoot()), "r[a=1]");
    cMemoryStream broken = StreamOf("oops");
    XmlDocument failed(broken);
    EXPECT_EQ(Dump(failed.GetRoot()), "");
    EXPECT_EQ(XmlDocument().GetRoot().name, "default");
}

std::string Nested(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    for (int i = 0; i < levels; ++i)
        text += "</a>";
    return text;
}

TEST(XmlReader, NestingPastFiveHundredTwelveLevelsIsRefusedWithALogLine) {
    std::vector<std::string> log;
    plat::SetDebugOutputHook([&](const char* line) { log.emplace_back(line); });
    struct Case {
        std::string input;
        bool read;
    };
    std::ifstream finding(KARVEL_TEST_DIR "/../fuzz/corpus/xml/xml-nested-37414.xml", std::ios::binary);
    ASSERT_TRUE(finding.good());
    const Case cases[] = {
        {Nested(512), true},
        {Nested(513), false},
        {"<r/>" + Nested(512), true}, // a second top-level element starts again at the top
        {std::string(std::istreambuf_iterator<char>(finding), {}), false},
    };
    for (const Case& c : cases) {
        log.clear();
        cMemoryStream stream = StreamOf(c.input);
        Xml parser(stream);
        EXPECT_EQ(parser.Parse() != nullptr, c.read) << c.input.size();
        EXPECT_EQ(parser.GetMessage().empty(), c.read) << parser.GetMessage();
        EXPECT_EQ(log.size(), c.read ? 0u : 1u);
    }
    plat::SetDebugOutputHook(nullptr);
}

TEST(XmlNode, DeepTreesAreDestroyedWithoutRecursion) {
    // Deeper than the stack allows one destructor frame per level (37,414 levels overflowed it), with attributes
    // and a second child along the way.
    XmlDocument document;
    XmlNode* node = &document.GetRoot();
    for (int i = 0; i < 100000; ++i) {
        node->AddAttribute("n");
        node = node->AddChild(std::make_unique<XmlNode>("c"));
        node->parent->AddChild(std::make_unique<XmlNode>("d"));
    }
    document.GetRoot().DeleteChildren();
    EXPECT_EQ(document.GetRoot().firstChild, nullptr);
    EXPECT_EQ(document.GetRoot().firstAttribute, nullptr);
}

void FillGolden(XmlDocument& document) {
    XmlNode& root = document.GetRoot();
    XmlNode* empty = root.AddChildByPath("empty");
    empty->AddAttribute("id")->text = "a&b \"q\" <x> 'y'";
    XmlNode* texted = root.AddChildByPath("texted");
    texted->text = "line1\r\nline2";
    XmlNode* mixed = root.AddChildByPath("mixed");
    mixed->text = "before";
    mixed->AddAttribute("n")->text = "1";
    mixed->AddChildByPath("leaf");
    mixed->AddChildByPath("deep\\deeper")->AddAttribute("v")->text = "2";
}

TEST(XmlWriter, MatchesTheGoldenFile) {
    XmlDocument document("root");
    FillGolden(document);
    cMemoryStream out = StreamOf("longer content that Save must truncate first ................................");
    EXPECT_TRUE(document.Save(out));
    std::ifstream golden(KARVEL_TEST_DIR "/golden/xml_writer.xml", std::ios::binary);
    ASSERT_TRUE(golden) << "golden file missing";
    EXPECT_EQ(Bytes(out), std::string(std::istreambuf_iterator<char>(golden), {}));

    // Reading it back gives the same tree (element text keeps its written line break form).
    XmlDocument again;
    out.Seek(0, cStream::kSeekBegin);
    ASSERT_TRUE(again.Load(out));
    EXPECT_EQ(Dump(again.GetRoot()), "root(empty[id=a&b \"q\" <x> 'y'] texted{line1&#xD;&#xA;line2} "
                                     "mixed[n=1]{before}(leaf deep(deeper[v=2])))");
}

TEST(XmlWriter, AttributeLineBreaksRoundTrip) {
    XmlDocument document("a");
    document.GetRoot().AddAttribute("v")->text = "a\r\nb";
    cMemoryStream out;
    document.Save(out);
    EXPECT_EQ(Bytes(out), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a v=\"a&#xD;&#xA;b\"/>");
    out.Seek(0, cStream::kSeekBegin);
    XmlDocument back;
    ASSERT_TRUE(back.Read(out));
    EXPECT_EQ(GetXmlAttribute(&back.GetRoot(), "v", ""), "a\nb");
}

TEST(XmlNode, PathsAndAttributes) {
    XmlNode root("");
    // Repeated paths add a new last element each time, reusing the leading ones.
    root.AddChildByPath("config\\item");
    root.AddChildByPath("config\\item")->AddAttribute("id")->text = "second";
    EXPECT_EQ(Dump(root), "(config(item item[id=second]))");
    root.AddChildByPath("config");
    EXPECT_EQ(root.GetChildCount(), 2);

    EXPECT_EQ(root.FindChildByPath(""), root.firstChild);
    XmlNode* item = root.FindChildByPath("config\\item");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->firstAttribute, nullptr); // the first match only
    EXPECT_EQ(root.FindChildByPath("config\\nothing"), nullptr);
    EXPECT_EQ(root.FindChildByPath("nothing"), nullptr);
    root.firstChild->next->AddChildByPath("only")->text = "here";
    // The second "config" is never searched.
    EXPECT_EQ(root.FindChildByPath("config\\only"), nullptr);

    XmlNode* second = root.FindChildByPath("config")->firstChild->next;
    EXPECT_EQ(GetXmlAttribute(second, "id", "def"), "second");
    EXPECT_EQ(GetXmlAttribute(second, "idx", "def"), "def");
    EXPECT_EQ(GetXmlAttribute(second, "i", "def"), "def"); // exact names only
    second->AddAttribute("w")->text = "\xC3\xA9t\xC3\xA9";
    EXPECT_EQ(GetXmlAttributeWide(second, "w", u"x"), u"\u00E9t\u00E9");
    EXPECT_EQ(GetXmlAttributeWide(second, "none", u"x"), u"x");
    EXPECT_EQ(second->GetAttributeCount(), 2);
}

TEST(XmlNode, MovingSwappingAndDeleting) {
    XmlNode a("a");
    XmlNode b("b");
    XmlNode* child = a.AddChild(std::make_unique<XmlNode>("c"));
    a.AddChild(std::make_unique<XmlNode>("d"));
    b.AddChild(child); // moved, not copied
    EXPECT_EQ(Dump(a), "a(d)");
    EXPECT_EQ(Dump(b), "b(c)");
    EXPECT_EQ(child->parent, &b);
    EXPECT_EQ(a.firstChild->previous, nullptr);

    a.AddAttribute("x")->text = "1";
    a.text = "ta";
    a.Swap(b);
    EXPECT_EQ(Dump(a), "b(c)");
    EXPECT_EQ(Dump(b), "a[x=1]{ta}(d)");
    EXPECT_EQ(child->parent, &a);
    EXPECT_EQ(b.firstAttribute->parent, &b);

    b.DeleteChildren();
    EXPECT_EQ(Dump(b), "a{ta}");
    EXPECT_EQ(b.GetChildCount(), 0);

    // Appending after the last child moved away, after a swap and after deleting still lands at the end.
    XmlNode* e = a.AddChild(std::make_unique<XmlNode>("e"));
    b.AddChild(e);
    a.AddChild(std::make_unique<XmlNode>("f"));
    b.AddChild(std::make_unique<XmlNode>("g"));
    b.AddAttribute("y")->text = "2";
    EXPECT_EQ(Dump(a), "b(c f)");
    EXPECT_EQ(Dump(b), "a[y=2]{ta}(e g)");
}

TEST(XmlNode, WritesChildrenIndentedAfterTheText) {
    XmlNode node("n");
    node.text = "t";
    node.AddChild(std::make_unique<XmlNode>("c"))->AddChild(std::make_unique<XmlNode>("g"));
    cMemoryStream out;
    node.Write(out, "\t");
    EXPECT_EQ(Bytes(out), "\t<n>t\n\t\t<c>\n\t\t\t<g/>\n\t\t</c>\n\t</n>");
}

// Records what the event map hands it.
struct Handlers {
    std::string seen;
    void OnItem(XmlNode* node) { seen += "item:" + GetXmlAttribute(node, "id", "") + " "; }
    void OnGroup(XmlNode* node) { seen += "group:" + std::to_string(node->GetChildCount()) + " "; }
    void OnOther(XmlNode*) { seen += "other "; }
};

TEST(EventMap, HandsElementsToTheHandlerOfTheirName) {
    cMemoryStream input = StreamOf("<list><item id=\"a\"/><skip/><group><x/><y/></group>"
                                   "<item id=\"b\"/><Item id=\"c\"/></list>\n");
    XmlDocument document(input);
    Handlers handlers;
    cEventMap events;
    events.SetHandler("item", MakeDelegate(&handlers, &Handlers::OnOther));
    events.SetHandler("item", MakeDelegate(&handlers, &Handlers::OnItem)); // replaces the first
    events.SetHandler("group", MakeDelegate(&handlers, &Handlers::OnGroup));
    events.SetHandler("skip", cSharedPtr<cDelegate>()); // bound, but to nothing
    events.DispatchChildren(document);
    EXPECT_EQ(handlers.seen, "item:a group:2 item:b ");

    handlers.seen.clear();
    events.DispatchNodes(document.GetRoot().FindChildByPath("group"));
    EXPECT_EQ(handlers.seen, "group:2 item:b ");
    handlers.seen.clear();
    events.DispatchNode(document.GetRoot().FindChildByPath("item"));
    events.DispatchNode(nullptr);
    EXPECT_EQ(handlers.seen, "item:a ");
}

} // namespace
