#include "bookimport/HtmlTextExtractor.h"

#include "bookimport/TextWalker.h"

#include <QRegularExpression>

#include <optional>
#include <unordered_set>

#include <libxml/tree.h>

#include <malloc.h>

using namespace Qt::StringLiterals;

// "1", "[12]", "(iv)", "*", "†": what a note reference shows.
bool looksLikeNoteMarker(const QString& text)
{
    static const QRegularExpression marker(u"^[\\[\\(]?([0-9]{1,4}|[ivxlc]{1,6}|[a-z]|[*†‡§¶]{1,3})[\\]\\)]?$"_s,
        QRegularExpression::CaseInsensitiveOption);
    return marker.match(text).hasMatch();
}

namespace {

// The page's own description of the book: Dublin Core and author metadata.
void readMetadata(xmlNodePtr head, ExtractedText& out)
{
    for (xmlNodePtr meta : XmlDocument::children(head, "meta")) {
        const QString name = XmlDocument::attribute(meta, "name").toLower();
        const QString content = XmlDocument::attribute(meta, "content").simplified();
        if (content.isEmpty())
            continue;
        if ((name == u"dc.title"_s || name == u"dcterms.title"_s) && out.metaTitle.isEmpty())
            out.metaTitle = content;
        else if (name == u"dc.creator"_s || name == u"dcterms.creator"_s)
            out.metaCreators.append(content);
        else if (name == u"author"_s)
            out.metaAuthors.append(content);
    }
}

// A body often wraps everything in one section that carries the type.
void addWrapperTypes(xmlNodePtr firstChild, ExtractedText& out)
{
    const QString first = XmlDocument::name(firstChild);
    if (first == u"section"_s || first == u"div"_s || first == u"article"_s)
        out.bodyTypes += XmlDocument::semanticTypes(firstChild);
}

// `node` itself when it is named `tagName`, else its first descendant so named.
xmlNodePtr findFrom(xmlNodePtr node, const char* tagName)
{
    if (XmlDocument::isElement(node) && XmlDocument::name(node) == QLatin1String(tagName))
        return node;
    return XmlDocument::find(node, tagName);
}

// Walks a page while the parser reads it: each part of the body the parser
// has finished is turned into text at once and freed, so a large page is never
// a whole tree in memory. The text is what extract() makes of the whole page.
class PageStream
{
public:
    explicit PageStream(ExtractedText& out)
        : m_out(out)
    {
    }

    // All that was told so far is void: the page is read again.
    void restart()
    {
        m_out = ExtractedText();
        m_walker.emplace(m_out);
        m_frames.clear();
        m_started = false;
        m_wholePage = false;
        m_titlePending = m_headPending = true;
        m_wrapperPending = true;
    }

    // Takes what the parser has finished; `open` is the element it is in.
    void pieceRead(_xmlDoc* doc, xmlNodePtr open)
    {
        if (!m_started && !start(doc))
            return;
        m_open.clear();
        for (xmlNodePtr node = open; node; node = node->parent)
            m_open.insert(node);
        advance(false);
    }

    // The whole page is parsed: the rest of it.
    void finish(const XmlDocument& document)
    {
        if (!m_started) {
            m_out = HtmlTextExtractor::extract(document);
            return;
        }
        m_open.clear();
        advance(true);
        xmlNodePtr root = document.root();
        if (m_titlePending && root)
            takeTitle(XmlDocument::find(root, "title"));
        if (m_headPending && root)
            takeHead(XmlDocument::find(root, "head"));
        m_walker->finish();
    }

private:
    // An element being walked while its end is not parsed yet.
    struct Frame
    {
        xmlNodePtr node = nullptr;
        int depth = 0;
        std::optional<TextWalker::Entered> entered; // none for the body, and for what is not read
        bool read = true; // false: its content is left out (hidden, too deep)
        xmlNodePtr done = nullptr; // its last child, walked already
    };

    // Begins once the page's body has started, as extract() would find it.
    // Pages of another shape (no body after the head) are read whole at the end.
    bool start(_xmlDoc* doc)
    {
        xmlNodePtr root = m_wholePage ? nullptr : xmlDocGetRootElement(doc);
        xmlNodePtr body = nullptr;
        for (xmlNodePtr child = root ? root->children : nullptr; child && !body; child = child->next) {
            const QString name = XmlDocument::isElement(child) ? XmlDocument::name(child) : QString();
            if (name == u"body"_s)
                body = child;
            else if (!name.isEmpty() && name != u"head"_s)
                m_wholePage = true;
        }
        if (!body || m_wholePage)
            return false;
        for (xmlNodePtr before = root->children; before != body; before = before->next) {
            if (XmlDocument::find(before, "body")) {
                m_wholePage = true;
                return false;
            }
        }
        for (xmlNodePtr before = root->children; before != body; before = before->next)
            checkPending(before);
        m_out.bodyTypes = XmlDocument::semanticTypes(body);
        m_frames.push_back(Frame {body, 0, std::nullopt, true, nullptr});
        m_started = true;
        return true;
    }

    void takeTitle(xmlNodePtr title)
    {
        if (title) {
            m_out.title = XmlDocument::text(title);
            m_titlePending = false;
        }
    }

    void takeHead(xmlNodePtr head)
    {
        if (head) {
            readMetadata(head, m_out);
            m_headPending = false;
        }
    }

    // The first <title> and <head> of the page may be anywhere before the body ends.
    void checkPending(xmlNodePtr node)
    {
        if (m_titlePending)
            takeTitle(findFrom(node, "title"));
        if (m_headPending)
            takeHead(findFrom(node, "head"));
    }

    bool isOpen(xmlNodePtr node) const { return m_open.count(node) > 0; }

    // A child of the body's frames that has been read goes, unless the parser
    // may still add to it (the last child of an element not yet ended).
    void drop(Frame& frame, xmlNodePtr child, bool complete)
    {
        if (!complete && child->next == nullptr && stillOpen(frame)) {
            frame.done = child;
            return;
        }
        checkPending(child);
        xmlUnlinkNode(child);
        xmlFreeNode(child);
    }

    void advance(bool complete)
    {
        while (!m_frames.empty()) {
            Frame& frame = m_frames.back();
            xmlNodePtr child = frame.done ? frame.done->next : frame.node->children;
            if (frame.done && child) {
                xmlNodePtr walked = std::exchange(frame.done, nullptr);
                checkPending(walked);
                xmlUnlinkNode(walked);
                xmlFreeNode(walked);
            }
            if (!child) {
                if (!complete && stillOpen(frame))
                    return;
                const Frame ended = frame;
                m_frames.pop_back();
                if (ended.entered)
                    m_walker->leave(*ended.entered);
                if (!m_frames.empty())
                    drop(m_frames.back(), ended.node, complete);
                continue;
            }
            if (XmlDocument::isElement(child) && m_wrapperPending && frame.depth == 0) {
                m_wrapperPending = false;
                addWrapperTypes(child, m_out);
            }
            if (!complete && isOpen(child)) {
                if (!enterOpen(frame, child))
                    return; // read once it has ended
                continue;
            }
            // Text at the end of the element the parser is in may still grow.
            if (!complete && child->next == nullptr && !XmlDocument::isElement(child) && stillOpen(frame))
                return;
            if (frame.read)
                m_walker->child(child, frame.depth);
            drop(frame, child, complete);
        }
    }

    // The body ends only with the page; another element once the parser has left it.
    bool stillOpen(const Frame& frame) const { return frame.depth == 0 || isOpen(frame.node); }

    // An element the parser is still in, entered when how it is read does not
    // depend on what it holds.
    bool enterOpen(Frame& frame, xmlNodePtr child)
    {
        const QString name = XmlDocument::name(child);
        if ((m_titlePending && name == u"title"_s) || (m_headPending && name == u"head"_s))
            return false; // taken whole
        if (!frame.read || frame.depth >= TextWalker::kMaxDepth) {
            m_frames.push_back(Frame {child, frame.depth + 1, std::nullopt, false, nullptr});
            return true;
        }
        if (!TextWalker::canEnterEarly(child))
            return false;
        std::optional<TextWalker::Entered> entered = m_walker->enter(child);
        const bool read = entered.has_value();
        m_frames.push_back(Frame {child, frame.depth + 1, std::move(entered), read, nullptr});
        return true;
    }

    ExtractedText& m_out;
    std::optional<TextWalker> m_walker {std::in_place, m_out};
    std::vector<Frame> m_frames;
    std::unordered_set<xmlNodePtr> m_open;
    bool m_started = false;
    bool m_wholePage = false;
    bool m_titlePending = true;
    bool m_headPending = true;
    bool m_wrapperPending = true;
};

} // namespace

ExtractedText HtmlTextExtractor::extract(const XmlDocument& document)
{
    ExtractedText out;
    xmlNodePtr root = document.root();
    if (!root)
        return out;
    if (xmlNodePtr title = XmlDocument::find(root, "title"))
        out.title = XmlDocument::text(title);
    if (xmlNodePtr head = XmlDocument::find(root, "head"))
        readMetadata(head, out);
    xmlNodePtr body = XmlDocument::find(root, "body");
    if (!body)
        body = root;
    out.bodyTypes = XmlDocument::semanticTypes(body);
    const std::vector<xmlNodePtr> children = XmlDocument::children(body);
    if (!children.empty())
        addWrapperTypes(children.front(), out);
    TextWalker walker(out);
    walker.walk(body, 0);
    walker.finish();
    return out;
}

ExtractedText HtmlTextExtractor::extractFile(int fd, bool xhtml, qint64 limit, int* readError, qint64 pieceBytes)
{
    ExtractedText out;
    PageStream stream(out);
    XmlDocument::Progress progress;
    progress.pieceBytes = pieceBytes;
    progress.pieceRead = [&stream](_xmlDoc* doc, xmlNodePtr open) {
        stream.pieceRead(doc, open);
    };
    progress.restarted = [&stream] {
        stream.restart();
    };
    const XmlDocument document = XmlDocument::parseFile(fd, xhtml, limit, readError, progress);
    if (*readError != 0 || document.isNull())
        return {};
    stream.finish(document);
    return out;
}

int HtmlTextExtractor::countWords(const QString& text)
{
    int words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool blank = c.isSpace();
        if (!blank && !inWord)
            ++words;
        inWord = !blank;
    }
    return words;
}

bool ExtractedText::landsOnHeading(const QString& id) const
{
    const auto found = anchors.constFind(id);
    if (found == anchors.constEnd() || found->line >= int(lines.size()))
        return false;
    const TextLine& line = lines[std::size_t(found->line)];
    return line.headingLevel > 0 && line.imagesBefore == found->imagesBefore;
}

QString ExtractedText::headingText(int line) const
{
    if (line < 0 || line >= int(lines.size()) || lines[std::size_t(line)].heading == 0)
        return {};
    const int heading = lines[std::size_t(line)].heading;
    QStringList parts;
    for (std::size_t i = std::size_t(line); i < lines.size() && lines[i].heading == heading; ++i) {
        if (!lines[i].caption && !lines[i].pictureOnly)
            parts.append(lines[i].text);
    }
    return parts.join(u' ');
}

QString ExtractedText::headingPicture(int line) const
{
    if (line < 0 || line >= int(lines.size()) || lines[std::size_t(line)].heading == 0)
        return {};
    const int heading = lines[std::size_t(line)].heading;
    for (std::size_t i = std::size_t(line); i < lines.size() && lines[i].heading == heading; ++i) {
        if (lines[i].pictureOnly)
            return lines[i].text;
    }
    return {};
}

int ExtractedText::firstHeading(int from, int to) const
{
    const int end = to < 0 ? int(lines.size()) : qMin(to, int(lines.size()));
    for (int i = qMax(0, from); i < end; ++i) {
        if (lines[std::size_t(i)].headingLevel > 0)
            return i;
    }
    return -1;
}

QString ExtractedText::join(int from, int to, bool captions) const
{
    QStringList parts;
    for (int i = qMax(0, from); i < qMin(to, int(lines.size())); ++i) {
        const TextLine& line = lines[std::size_t(i)];
        if (!line.text.isEmpty() && (captions || !line.caption))
            parts.append(line.text);
    }
    return parts.join(u'\n');
}

bool ExtractedText::hasText(int from, int to) const
{
    for (int i = qMax(0, from); i < qMin(to, int(lines.size())); ++i) {
        if (!lines[std::size_t(i)].text.isEmpty())
            return true;
    }
    return false;
}

ExtractedText ExtractedText::slice(int from, int to) const
{
    ExtractedText part = sliceWithoutLines(from, to);
    part.lines.assign(lines.begin() + from, lines.begin() + to);
    return part;
}

ExtractedText ExtractedText::take(int from, int to)
{
    ExtractedText part = sliceWithoutLines(from, to);
    part.lines.assign(std::make_move_iterator(lines.begin() + from), std::make_move_iterator(lines.begin() + to));
    return part;
}

void ExtractedText::release(int from, int to)
{
    qsizetype released = 0;
    for (int i = qMax(0, from); i < qMin(to, int(lines.size())); ++i) {
        released += lines[std::size_t(i)].text.size();
        lines[std::size_t(i)].text = QString();
    }
    // Lines are small blocks among others on the heap: the allocator keeps
    // their pages unless asked, and a large page's text would then take its
    // room twice, as lines and as the sections made from them.
    constexpr qsizetype kWorthReturning = 1 << 20; // characters
    if (released >= kWorthReturning)
        malloc_trim(0);
}

ExtractedText ExtractedText::sliceWithoutLines(int& from, int& to) const
{
    ExtractedText part;
    part.title = title;
    part.metaTitle = metaTitle;
    part.metaCreators = metaCreators;
    part.metaAuthors = metaAuthors;
    part.links = links;
    part.bodyTypes = bodyTypes;
    from = qBound(0, from, int(lines.size()));
    to = qBound(from, to, int(lines.size()));
    for (auto it = anchors.constBegin(); it != anchors.constEnd(); ++it) {
        if (it->line >= from && it->line < to)
            part.anchors.insert(it.key(), TextAnchor {it->line - from, it->imagesBefore});
    }
    // Every note stays, in its order (a reference elsewhere may lead to it).
    part.notes = notes;
    for (TextNote& note : part.notes)
        note.line -= from;
    part.noteIds = noteIds;
    for (const NoteReference& reference : noteRefs) {
        if (reference.line >= from && reference.line < to)
            part.noteRefs.push_back(NoteReference {reference.line - from, reference.href});
    }
    return part;
}
