/*
 * Tests extractPageLinks, which turns the elements of a PageDocument into a list of PageLink
 * entries, and isImportableAddress. Small helpers build anchor and frame PageElements from tag,
 * text, href, src and name. The cases fix the rules: which anchors are listed, how duplicates are
 * dropped, how frame sources are labelled and resolved against the page address, and where the
 * list stops. Each case goes through extractPageLinks on a one- or many-element page.
 */
#include "webimport/PageLinks.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

PageElement anchor(const QString& text, const QString& href)
{
    // Fields in order: tag name, inner text, href, src, name; an anchor leaves src and name empty.
    return PageElement {u"a"_s, text, href, {}, {}};
}

PageElement frame(const QString& src, const QString& name)
{
    // A frame carries only a source and a name, with no text or href.
    return PageElement {u"frame"_s, {}, {}, src, name};
}

PageDocument page(QList<PageElement> elements)
{
    PageDocument document;
    document.isHtml = true;
    document.all = std::move(elements);
    return document;
}

const QString kPage = u"http://example.org/books/index.html?x=1"_s;

} // namespace

TEST(PageLinksTest, AnchorRules)
{
    struct Case
    {
        const char* what;
        PageElement anchor;
        bool listed;
    };
    // The cases show the rules. Only a lowercase "mailto:" is dropped. Link text or an address of
    // two characters or fewer is dropped, and "Go" fails where "Go!" passes. An empty href is
    // dropped, and a "javascript:" address is still listed.
    const Case cases[] = {
        {"ordinary link", anchor(u"Chapter one"_s, u"http://example.org/1.html"_s), true},
        {"mail address", anchor(u"Write to us"_s, u"mailto:someone@example.org"_s), false},
        {"MAILTO in capitals is no mail address", anchor(u"Write to us"_s, u"MAILTO:someone@example.org"_s), true},
        {"two-character text", anchor(u"Go"_s, u"http://example.org/go.html"_s), false},
        {"three-character text", anchor(u"Go!"_s, u"http://example.org/go.html"_s), true},
        {"two-character address", anchor(u"Somewhere"_s, u"#a"_s), false},
        {"no address", anchor(u"Named anchor"_s, {}), false},
        {"two non-Latin characters", anchor(u"\u4e0b\u4e00"_s, u"http://example.org/next"_s), false},
        {"script address is listed", anchor(u"Run it"_s, u"javascript:void(0)"_s), true},
    };
    for (const Case& c : cases) {
        const QList<PageLink> links = extractPageLinks(page({c.anchor}), kPage);
        EXPECT_EQ(links.size(), c.listed ? 1 : 0) << c.what;
        if (c.listed && !links.isEmpty()) {
            // A listed link keeps the anchor's text and href exactly as given.
            EXPECT_EQ(links.front(), (PageLink {c.anchor.innerText, c.anchor.href})) << c.what;
        }
    }
}

TEST(PageLinksTest, DuplicatesKeepTheFirstTextAndOtherTagsAreSkipped)
{
    // The "p" element is skipped. The second anchor to /a is dropped but keeps the first text, and
    // /A stays separate because addresses are compared case-sensitively.
    const QList<PageLink> links = extractPageLinks(page({
                                                       PageElement {u"p"_s, u"ignored"_s, {}, {}, {}},
                                                       anchor(u"First text"_s, u"http://example.org/a"_s),
                                                       anchor(u"Other page"_s, u"http://example.org/b"_s),
                                                       anchor(u"Second text"_s, u"http://example.org/a"_s),
                                                       anchor(u"Case differs"_s, u"http://example.org/A"_s),
                                                   }),
        kPage);
    const QList<PageLink> expected = {
        {u"First text"_s, u"http://example.org/a"_s},
        {u"Other page"_s, u"http://example.org/b"_s},
        {u"Case differs"_s, u"http://example.org/A"_s},
    };
    EXPECT_EQ(links, expected);
}

TEST(PageLinksTest, FramesAreLabelledAndTheirSourcesResolved)
{
    // Every frame label is "Frames Page->   " plus the frame's name. An http or https source is
    // kept as written, whatever its case. "/top.html" resolves from the host and "../up.html" one
    // folder up. A frame with no source is dropped.
    const QList<PageLink> links = extractPageLinks(page({
                                                       frame(u"toc.html"_s, u"contents"_s),
                                                       frame(u"https://secure.example.net/f.html"_s, u"secure"_s),
                                                       frame(u"HTTP://PLAIN.example.net/g.html"_s, u"shouting"_s),
                                                       frame(u"/top.html"_s, u"rooted"_s),
                                                       frame(u"../up.html"_s, u"up"_s),
                                                       frame({}, u"empty"_s),
                                                   }),
        kPage);
    const QList<PageLink> expected = {
        {u"Frames Page->   contents"_s, u"http://example.org/books/toc.html"_s},
        {u"Frames Page->   secure"_s, u"https://secure.example.net/f.html"_s},
        {u"Frames Page->   shouting"_s, u"HTTP://PLAIN.example.net/g.html"_s},
        {u"Frames Page->   rooted"_s, u"http://example.org/top.html"_s},
        {u"Frames Page->   up"_s, u"http://example.org/up.html"_s},
    };
    EXPECT_EQ(links, expected);
}

TEST(PageLinksTest, StopsAtTheLimitCountingDistinctLinksOnly)
{
    // There are 300 distinct addresses, each given twice, so 600 anchors in all.
    QList<PageElement> elements;
    for (int i = 0; i < 300; ++i) {
        elements.append(anchor(u"Link number %1"_s.arg(i), u"http://example.org/%1"_s.arg(i)));
        elements.append(anchor(u"Again %1"_s.arg(i), u"http://example.org/%1"_s.arg(i)));
    }
    const QList<PageLink> links = extractPageLinks(page(elements), kPage);
    ASSERT_EQ(links.size(), kMaxPageLinks);
    // The last entry is address 254 under its first text, so the limit counts 255 distinct
    // addresses in page order and the repeats take no place in it.
    EXPECT_EQ(links.back().address, u"http://example.org/254"_s);
    EXPECT_EQ(links.back().text, u"Link number 254"_s);
}

TEST(PageLinksTest, OnlyWebAddressesAreImportable)
{
    // The scheme is matched without regard to case, as the HTTPS line shows; file, javascript,
    // data, ftp and empty addresses are refused.
    EXPECT_TRUE(isImportableAddress(u"http://example.org/a"_s));
    EXPECT_TRUE(isImportableAddress(u"HTTPS://example.org/a"_s));
    EXPECT_FALSE(isImportableAddress(u"file:///etc/passwd"_s));
    EXPECT_FALSE(isImportableAddress(u"javascript:alert(1)"_s));
    EXPECT_FALSE(isImportableAddress(u"data:text/html,hi"_s));
    EXPECT_FALSE(isImportableAddress(u"ftp://example.org/a"_s));
    EXPECT_FALSE(isImportableAddress({}));
}
