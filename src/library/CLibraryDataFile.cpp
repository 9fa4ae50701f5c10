#include "library/CLibraryDataFile.h"

#include "library/CLibrary.h"
#include "library/TextLines.h"

#include <QHash>
#include <QIODevice>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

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

// The set of tags a line carries. "<name>" occurs in a line exactly when some
// '<' is followed by the name and then '>', as no name holds either bracket,
// so one pass over the line's '<' finds every tag it carries. The tags are
// ASCII, and bytes below 0x80 never occur inside a multi-byte UTF-8
// character, so the bytes can be searched directly.
quint64 TagsOf(QByteArrayView line)
{
    static const QHash<QByteArrayView, int> lookup = [] {
        QHash<QByteArrayView, int> result;
        for (int tag = 0; tag < kTagCount; ++tag)
            result.insert(QByteArrayView(kTagNames[std::size_t(tag)]), tag);
        return result;
    }();

    quint64 tags = 0;
    qsizetype open = line.indexOf('<');
    while (open >= 0) {
        const qsizetype close = line.indexOf('>', open + 1);
        if (close < 0)
            break;
        const auto found = lookup.constFind(line.sliced(open + 1, close - open - 1));
        if (found != lookup.constEnd())
            tags |= Bit(*found);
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

// The value of a tagged line, as ReadTaggedValue gives it: every opening
// tag removed, then every closing tag, then the whitespace around it.
QString ValueOf(QByteArrayView line, int tag, bool utf8)
{
    const TagMarks& marks = Marks()[std::size_t(tag)];
    LineBuffer withoutOpen;
    CopyWithout(line, marks.open, withoutOpen);
    LineBuffer value;
    CopyWithout(QByteArrayView(withoutOpen.data(), withoutOpen.size()), marks.close, value);
    return DecodePiece(QByteArrayView(value.data(), value.size()).trimmed(), utf8).trimmed();
}

// Builds the file's bytes with one allocation for the whole file in the
// common case, writing each value straight in as UTF-8.
class CByteWriter final
{
public:
    explicit CByteWriter(qsizetype expected) { m_bytes.resize(expected); }

    void Append(QByteArrayView bytes)
    {
        Reserve(bytes.size());
        std::memcpy(m_bytes.data() + m_used, bytes.data(), std::size_t(bytes.size()));
        m_used += bytes.size();
    }

    void AppendUtf8(QStringView text)
    {
        Reserve(m_encoder.requiredSpace(text.size()));
        char* end = m_encoder.appendToBuffer(m_bytes.data() + m_used, text);
        m_used = end - m_bytes.data();
    }

    void Line(QByteArrayView bytes)
    {
        Append(bytes);
        Append("\r\n");
    }

    // One tagged line, exactly as WriteTaggedValue writes it, normalising the field the same way.
    void TaggedLine(QByteArrayView tag, QString& value, QByteArrayView indent)
    {
        NormaliseTaggedValue(value);
        Append(indent);
        Append("<");
        Append(tag);
        Append(">");
        AppendUtf8(value);
        Append("</");
        Append(tag);
        Append(">\r\n");
    }

    QByteArray Take()
    {
        m_bytes.truncate(m_used);
        return std::move(m_bytes);
    }

private:
    void Reserve(qsizetype more)
    {
        if (m_used + more > m_bytes.size())
            m_bytes.resize(std::max(m_bytes.size() * 2, m_used + more));
    }

    QByteArray m_bytes;
    qsizetype m_used = 0;
    QStringEncoder m_encoder {QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

class CDataFileReader final
{
public:
    CDataFileReader(QByteArrayView text, CLibrary& library, ILibraryTreeSink& tree)
        : m_lines(text)
        , m_utf8(IsValidUtf8(text))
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
                m_library.books.push_back(std::move(*book));
                if (m_library.currentChapter == -1 && !chapterSelected)
                    m_tree.EnsureVisible(bookItem);
                return;
            case kStartChapter: {
                CChapter chapter;
                if (!ReadChapter(chapter, bookItem, bookPosition, chapterItems, chapterSelected))
                    return;
                book->chapters.push_back(std::move(chapter));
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
            chapter.*ChapterField(tag) = ValueOf(line, tag, m_utf8);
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

    CLineCursor<QByteArrayView> m_lines;
    bool m_utf8;
    CLibrary& m_library;
    ILibraryTreeSink& m_tree;
};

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
    CByteWriter out(qsizetype(library.books.size()) * 300 + library.TotalChapterCount() * 1800);
    out.Line("<shelf>");
    for (CBook& book : library.books) {
        out.Line("<book>");
        out.TaggedLine("bk_title", book.bk_title, "  ");
        out.TaggedLine("bk_author", book.bk_author, "  ");
        out.TaggedLine("bk_dir", book.bk_dir, "  ");
        out.TaggedLine("chNamePrefix", book.chNamePrefix, "  ");
        for (CChapter& chapter : book.chapters) {
            out.Line("<chapter>");
            for (const CChapter::Field& field : CChapter::Fields())
                out.TaggedLine(field.key, chapter.*field.member, "    ");
            out.Line("</chapter>");
        }
        out.Line("</book>");
    }
    out.Line("</shelf>");
    return out.Take();
}

bool CLibraryDataFile::Write(QIODevice& file, CLibrary& library)
{
    const QByteArray bytes = Format(library);
    return file.write(bytes) == bytes.size();
}

void CLibraryDataFile::Read(const QByteArray& content, CLibrary& library, ILibraryTreeSink& tree)
{
    QByteArrayView text(content);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    CDataFileReader(text, library, tree).ReadAll();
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
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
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
