#include "library/CLibraryDataFile.h"

#include "library/CBlockWriter.h"
#include "library/CLibrary.h"
#include "library/CLineBlockReader.h"
#include "library/TextLines.h"

#include <QIODevice>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

// Every tag the reader recognises, numbered so that within each context the
// first test of the reading order has the lowest bit: a line that carries
// several tags is decided by its lowest one.
enum Tag : int {
    // inside a chapter element: the title first, then the data file order, then the end
    kChTitle,
    kChNum,
    kChDesc,
    kChVoiceName,
    kChVoiceQuality,
    kChVoiceSpeed,
    kChVoiceVol,
    kChInputUrl,
    kChInputTxt,
    kChInputFile,
    kChOutputFile,
    kChOutputFormat,
    kChStatSzTxt,
    kChStatSzWav,
    kChStatSzMp3,
    kChStatTimeWav,
    kChStatTtcWav,
    kChStatTimeMp3,
    kChStatTtcMp3,
    kEndChapter,
    // inside a book element
    kBkTitle,
    kBkAuthor,
    kChNamePrefix,
    kBkDir,
    kEndBook,
    kStartChapter,
    // between books
    kStartBook,
    kTagCount
};

constexpr quint64 Bit(int tag)
{
    return quint64(1) << tag;
}

constexpr quint64 kChapterTags = Bit(kEndChapter + 1) - 1;
constexpr quint64 kBookTags
    = Bit(kBkTitle) | Bit(kBkAuthor) | Bit(kChNamePrefix) | Bit(kBkDir) | Bit(kEndBook) | Bit(kStartChapter);

// What stands between '<' and '>' for each tag, in Tag order.
constexpr std::array<const char*, kTagCount> kTagNames = {
    "ch_title",
    "ch_num",
    "ch_desc",
    "ch_voice_name",
    "ch_voice_quality",
    "ch_voice_speed",
    "ch_voice_vol",
    "ch_input_url",
    "ch_input_txt",
    "ch_input_file",
    "ch_output_file",
    "ch_output_format",
    "ch_stat_sz_txt",
    "ch_stat_sz_wav",
    "ch_stat_sz_mp3",
    "ch_stat_time_wav",
    "ch_stat_ttc_wav",
    "ch_stat_time_mp3",
    "ch_stat_ttc_mp3",
    "/chapter",
    "bk_title",
    "bk_author",
    "chNamePrefix",
    "bk_dir",
    "/book",
    "chapter",
    "book",
};

// The chapter field of each chapter tag (kChTitle to kChStatTtcMp3).
QString CChapter::*ChapterField(int tag)
{
    static const std::array<QString CChapter::*, kEndChapter> fields = [] {
        std::array<QString CChapter::*, kEndChapter> result {};
        for (const CChapter::Field& field : CChapter::Fields()) {
            for (int candidate = 0; candidate < kEndChapter; ++candidate) {
                if (std::strcmp(kTagNames[std::size_t(candidate)], field.key) == 0)
                    result[std::size_t(candidate)] = field.member;
            }
        }
        return result;
    }();
    return fields[std::size_t(tag)];
}

// The tag called `name`, or -1. Names are grouped by length, so a name is
// compared with the few of its own length only.
int TagNamed(QByteArrayView name)
{
    constexpr std::size_t kLongest = [] {
        std::size_t longest = 0;
        for (const char* tagName : kTagNames)
            longest = std::max(longest, std::char_traits<char>::length(tagName));
        return longest;
    }();
    using Group = QVarLengthArray<int, 8>;
    static const std::array<Group, kLongest + 1> byLength = [] {
        std::array<Group, kLongest + 1> result;
        for (int tag = 0; tag < kTagCount; ++tag)
            result[std::strlen(kTagNames[std::size_t(tag)])].append(tag);
        return result;
    }();
    if (std::size_t(name.size()) > kLongest)
        return -1;
    // Names this short compare faster in place than through a library call.
    const auto same = [name](const char* candidate) {
        for (qsizetype i = 0; i < name.size(); ++i) {
            if (candidate[i] != name[i])
                return false;
        }
        return true;
    };
    for (const int tag : byLength[std::size_t(name.size())]) {
        if (same(kTagNames[std::size_t(tag)]))
            return tag;
    }
    return -1;
}

// The set of tags a line carries. "<name>" occurs in a line exactly when some
// '<' is followed by the name and then '>', as no name holds either bracket,
// so one pass over the line's '<' finds every tag it carries. The tags are
// ASCII, and bytes below 0x80 never occur inside a multi-byte UTF-8
// character, so the bytes can be searched directly.
quint64 TagsOf(QByteArrayView line)
{
    quint64 tags = 0;
    qsizetype open = line.indexOf('<');
    while (open >= 0) {
        const qsizetype close = line.indexOf('>', open + 1);
        if (close < 0)
            break;
        const int tag = TagNamed(line.sliced(open + 1, close - open - 1));
        if (tag >= 0)
            tags |= Bit(tag);
        open = line.indexOf('<', open + 1);
    }
    return tags;
}

// The opening and closing tag of each tag, made once.
struct TagMarks
{
    QByteArray open;
    QByteArray close;
};

const std::array<TagMarks, kTagCount>& Marks()
{
    static const std::array<TagMarks, kTagCount> marks = [] {
        std::array<TagMarks, kTagCount> result;
        for (std::size_t tag = 0; tag < result.size(); ++tag) {
            result[tag].open = '<' + QByteArray(kTagNames[tag]) + '>';
            result[tag].close = "</" + QByteArray(kTagNames[tag]) + '>';
        }
        return result;
    }();
    return marks;
}

using LineBuffer = QVarLengthArray<char, 512>;

// Copies `text` into `out` without any occurrence of `cut`.
void CopyWithout(QByteArrayView text, QByteArrayView cut, LineBuffer& out)
{
    out.clear();
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(cut); at >= 0; at = text.indexOf(cut, from)) {
        out.append(text.data() + from, at - from);
        from = at + cut.size();
    }
    out.append(text.data() + from, text.size() - from);
}

// The bytes of a tagged line's value, as ReadTaggedValue gives it: every
// opening tag removed, then every closing tag, then the whitespace around it
// (the decoded text is trimmed once more, for the wider Unicode spaces).
QByteArrayView RawValueOf(QByteArrayView line, int tag, LineBuffer& scratch)
{
    const TagMarks& marks = Marks()[std::size_t(tag)];
    // The usual line, indentation, opening tag, value, closing tag, gives the
    // same as the general rule when the value holds no '<'.
    const QByteArrayView body = line.trimmed();
    if (body.size() >= marks.open.size() + marks.close.size() && body.startsWith(marks.open)
        && body.endsWith(marks.close)) {
        const QByteArrayView inner
            = body.sliced(marks.open.size(), body.size() - marks.open.size() - marks.close.size());
        if (!inner.contains('<'))
            return inner.trimmed();
    }
    LineBuffer withoutOpen;
    CopyWithout(line, marks.open, withoutOpen);
    CopyWithout(QByteArrayView(withoutOpen.data(), withoutOpen.size()), marks.close, scratch);
    return QByteArrayView(scratch.data(), scratch.size()).trimmed();
}

QString Decode(QByteArrayView raw, bool utf8)
{
    QString value = DecodePiece(raw, utf8);
    if (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()))
        value = value.trimmed();
    return value;
}

QString ValueOf(QByteArrayView line, int tag, bool utf8)
{
    LineBuffer scratch;
    return Decode(RawValueOf(line, tag, scratch), utf8);
}

// Serves the lines of a file read in blocks, without its byte order mark.
class CBlockLines final
{
public:
    explicit CBlockLines(CLineBlockReader& blocks)
        : m_blocks(blocks)
    {
    }

    bool Next(QByteArrayView& line)
    {
        while (!m_lines.Next(line)) {
            QByteArrayView block;
            if (!m_blocks.Next(block))
                return false;
            if (m_first && block.startsWith(kByteOrderMark))
                block = block.sliced(kByteOrderMark.size());
            m_first = false;
            m_lines = CLineCursor<QByteArrayView>(block);
        }
        return true;
    }

private:
    CLineBlockReader& m_blocks;
    CLineCursor<QByteArrayView> m_lines {QByteArrayView()};
    bool m_first = true;
};

template <typename Lines> class CDataFileReader final
{
public:
    CDataFileReader(Lines& lines, bool utf8, CLibrary& library, ILibraryTreeSink& tree)
        : m_lines(lines)
        , m_utf8(utf8)
        , m_library(library)
        , m_tree(tree)
    {
    }

    void ReadAll()
    {
        const ILibraryTreeSink::Item root
            = m_tree.InsertItem(u"Audio Library"_s, ILibraryTreeSink::kImageRoot, ILibraryTreeSink::kTopLevel);
        m_tree.SetItemData(root, -1);
        m_library.Clear();

        QByteArrayView line;
        quint64 tags = 0;
        while (NextLine(line, tags)) {
            if (tags & Bit(kStartBook))
                ReadBook(root);
        }
    }

private:
    bool NextLine(QByteArrayView& line, quint64& tags)
    {
        if (!m_lines.Next(line))
            return false;
        tags = TagsOf(line);
        return true;
    }

    // Reads one book element; a book or chapter cut off by the end of the file is dropped.
    void ReadBook(ILibraryTreeSink::Item root)
    {
        std::optional<CBook> book;
        ILibraryTreeSink::Item bookItem = ILibraryTreeSink::kTopLevel;
        int bookPosition = -1;
        int chapterItems = 0;
        bool chapterSelected = false;

        QByteArrayView line;
        quint64 tags = 0;
        while (NextLine(line, tags)) {
            const quint64 bookTags = tags & kBookTags;
            if (bookTags == 0)
                continue;
            const int tag = std::countr_zero(bookTags);
            // Until its title opens the book, nothing else in the element counts.
            if (!book && tag != kBkTitle)
                continue;
            switch (tag) {
            case kBkTitle: {
                book.emplace();
                m_chapters.clear();
                book->bk_title = ValueOf(line, tag, m_utf8);
                bookItem = m_tree.InsertItem(book->bk_title, ILibraryTreeSink::kImageBook, root);
                bookPosition = int(m_library.books.size());
                m_tree.SetItemData(bookItem, bookPosition);
                if (bookPosition == m_library.currentBook && m_library.currentBook != -1
                    && m_library.currentChapter == -1)
                    m_tree.SelectItem(bookItem);
                chapterItems = 0;
                break;
            }
            case kBkAuthor:
                book->bk_author = ValueOf(line, tag, m_utf8);
                break;
            case kChNamePrefix: {
                QString prefix = ValueOf(line, tag, m_utf8);
                if (prefix.isEmpty())
                    prefix = book->bk_title + u"_Chapter_"_s;
                book->chNamePrefix = prefix;
                break;
            }
            case kBkDir:
                book->bk_dir = ValueOf(line, tag, m_utf8);
                break;
            case kEndBook:
                // The chapters gathered in the reused list move into a list of
                // exactly their number: a large library takes less memory.
                book->chapters.reserve(m_chapters.size());
                std::move(m_chapters.begin(), m_chapters.end(), std::back_inserter(book->chapters));
                m_library.books.push_back(std::move(*book));
                if (m_library.currentChapter == -1 && !chapterSelected)
                    m_tree.EnsureVisible(bookItem);
                return;
            case kStartChapter: {
                CChapter chapter;
                if (!ReadChapter(chapter, bookItem, bookPosition, chapterItems, chapterSelected))
                    return;
                m_chapters.push_back(std::move(chapter));
                break;
            }
            }
        }
    }

    // Reads one chapter element; false at the end of the file.
    bool ReadChapter(
        CChapter& chapter, ILibraryTreeSink::Item bookItem, int bookPosition, int& chapterItems, bool& chapterSelected)
    {
        QByteArrayView line;
        quint64 tags = 0;
        while (NextLine(line, tags)) {
            const quint64 chapterTags = tags & kChapterTags;
            if (chapterTags == 0)
                continue;
            const int tag = std::countr_zero(chapterTags);
            if (tag == kEndChapter)
                return true;
            chapter.*ChapterField(tag) = ChapterValue(line, tag);
            if (tag == kChTitle) {
                const ILibraryTreeSink::Item item
                    = m_tree.InsertItem(chapter.ch_title, ILibraryTreeSink::kImageChapter, bookItem);
                // The data is set before selecting, so the tree's selection handling reads it.
                m_tree.SetItemData(item, chapterItems);
                if (m_library.currentChapter != -1 && m_library.currentChapter == chapterItems
                    && bookPosition == m_library.currentBook) {
                    m_tree.SelectItem(item);
                    m_tree.EnsureVisible(item);
                    chapterSelected = true;
                }
                ++chapterItems;
            }
        }
        return false;
    }

    // Chapters mostly repeat their neighbours' voice, format and so on: such a
    // value is shared with the chapter before instead of decoded and stored again.
    QString ChapterValue(QByteArrayView line, int tag)
    {
        const QByteArrayView raw = RawValueOf(line, tag, m_scratch);
        Recent& recent = m_recent[std::size_t(tag)];
        if (!recent.known || std::string_view(recent.raw) != std::string_view(raw.data(), std::size_t(raw.size()))) {
            recent.known = true;
            recent.raw.assign(raw.data(), std::size_t(raw.size()));
            recent.value = Decode(raw, m_utf8);
        }
        return recent.value;
    }

    struct Recent
    {
        bool known = false;
        std::string raw;
        QString value;
    };

    Lines& m_lines;
    bool m_utf8;
    CLibrary& m_library;
    ILibraryTreeSink& m_tree;
    LineBuffer m_scratch;
    std::array<Recent, kEndChapter> m_recent;
    std::vector<CChapter> m_chapters; // the chapters of the book being read
};

// One tagged line, exactly as WriteTaggedValue writes it, normalising the field the same way.
void WriteTaggedLine(CBlockWriter& out, QByteArrayView tag, QString& value, QByteArrayView indent)
{
    NormaliseTaggedValue(value);
    out.Append(indent);
    out.Append("<");
    out.Append(tag);
    out.Append(">");
    out.AppendUtf8(value);
    out.Append("</");
    out.Append(tag);
    out.Append(">\r\n");
}

void WriteLibrary(CBlockWriter& out, CLibrary& library)
{
    out.Append("<shelf>\r\n");
    for (CBook& book : library.books) {
        out.Append("<book>\r\n");
        WriteTaggedLine(out, "bk_title", book.bk_title, "  ");
        WriteTaggedLine(out, "bk_author", book.bk_author, "  ");
        WriteTaggedLine(out, "bk_dir", book.bk_dir, "  ");
        WriteTaggedLine(out, "chNamePrefix", book.chNamePrefix, "  ");
        for (CChapter& chapter : book.chapters) {
            out.Append("<chapter>\r\n");
            for (const CChapter::Field& field : CChapter::Fields())
                WriteTaggedLine(out, field.key, chapter.*field.member, "    ");
            out.Append("</chapter>\r\n");
        }
        out.Append("</book>\r\n");
    }
    out.Append("</shelf>\r\n");
}

} // namespace

void NormaliseTaggedValue(QString& value)
{
    if (value.isEmpty()) {
        value = u" "_s;
        return;
    }
    value = value.trimmed();
    const auto isBreak = [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    };
    if (std::any_of(value.cbegin(), value.cend(), isBreak))
        std::replace_if(value.begin(), value.end(), isBreak, u' ');
}

QByteArray CLibraryDataFile::Format(CLibrary& library)
{
    if (library.books.empty())
        return {};
    // About 70 bytes of markup a chapter field plus the values.
    CBlockWriter out(qsizetype(library.books.size()) * 300 + library.TotalChapterCount() * 1800);
    WriteLibrary(out, library);
    return out.Take();
}

bool CLibraryDataFile::Write(QIODevice& file, CLibrary& library)
{
    CBlockWriter out(file);
    if (!library.books.empty())
        WriteLibrary(out, library);
    return out.Finish();
}

void CLibraryDataFile::Read(const QByteArray& content, CLibrary& library, ILibraryTreeSink& tree)
{
    QByteArrayView text(content);
    if (text.startsWith(kByteOrderMark))
        text = text.sliced(kByteOrderMark.size());
    CLineCursor<QByteArrayView> lines(text);
    CDataFileReader(lines, IsValidUtf8(text), library, tree).ReadAll();
}

bool CLibraryDataFile::Read(QIODevice& file, CLibrary& library, ILibraryTreeSink& tree)
{
    if (file.isSequential()) {
        Read(file.readAll(), library, tree);
        return true;
    }
    // Whether the whole file is UTF-8 decides how every value is decoded, so
    // that is settled in a first pass, which also finds a file that cannot be
    // read before anything reaches the tree.
    const qint64 start = file.pos();
    bool utf8 = true;
    {
        CLineBlockReader blocks(file);
        QByteArrayView block;
        while (utf8 && blocks.Next(block))
            utf8 = IsValidUtf8(block);
        if (blocks.Failed())
            return false;
    }
    if (!file.seek(start))
        return false;
    CLineBlockReader blocks(file);
    CBlockLines lines(blocks);
    CDataFileReader(lines, utf8, library, tree).ReadAll();
    return !blocks.Failed();
}

void CLibraryDataFile::FillTree(CLibrary& library, ILibraryTreeSink& tree)
{
    // Going through the file's form gives exactly what a reload would give.
    Read(Format(library), library, tree);
}

QStringList CLibraryDataFile::CollectInputUrls(const QByteArray& content)
{
    QStringList urls;
    QByteArrayView text(content);
    if (text.startsWith(kByteOrderMark))
        text = text.sliced(kByteOrderMark.size());
    const bool utf8 = IsValidUtf8(text);
    CLineCursor<QByteArrayView> lines(text);
    QByteArrayView line;
    while (lines.Next(line)) {
        if (TagsOf(line) & Bit(kChInputUrl)) {
            const QString url = ValueOf(line, kChInputUrl, utf8);
            if (!url.isEmpty())
                urls.append(url);
        }
    }
    return urls;
}
