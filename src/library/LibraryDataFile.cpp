#include "library/LibraryDataFile.h"

#include "base/BlockWriter.h"
#include "base/LineBlockReader.h"
#include "base/RegularFile.h"
#include "base/TextLines.h"
#include "library/Library.h"

#include <QFile>
#include <QIODevice>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <atomic>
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

constexpr quint64 bit(int tag)
{
    return quint64(1) << tag;
}

constexpr quint64 kChapterTags = bit(kEndChapter + 1) - 1;
constexpr quint64 kBookTags
    = bit(kBkTitle) | bit(kBkAuthor) | bit(kChNamePrefix) | bit(kBkDir) | bit(kEndBook) | bit(kStartChapter);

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
QString Chapter::*chapterField(int tag)
{
    static const std::array<QString Chapter::*, kEndChapter> fields = [] {
        std::array<QString Chapter::*, kEndChapter> result {};
        for (const Chapter::Field& field : Chapter::fields()) {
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
int tagNamed(QByteArrayView name)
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
quint64 tagsOf(QByteArrayView line)
{
    quint64 tags = 0;
    qsizetype open = line.indexOf('<');
    while (open >= 0) {
        const qsizetype close = line.indexOf('>', open + 1);
        if (close < 0)
            break;
        const int tag = tagNamed(line.sliced(open + 1, close - open - 1));
        if (tag >= 0)
            tags |= bit(tag);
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

const std::array<TagMarks, kTagCount>& tagMarks()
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
void copyWithout(QByteArrayView text, QByteArrayView cut, LineBuffer& out)
{
    out.clear();
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(cut); at >= 0; at = text.indexOf(cut, from)) {
        out.append(text.data() + from, at - from);
        from = at + cut.size();
    }
    out.append(text.data() + from, text.size() - from);
}

// The bytes of a tagged line's value, as readTaggedValue gives it: every
// opening tag removed, then every closing tag, then the whitespace around it
// (the decoded text is trimmed once more, for the wider Unicode spaces).
QByteArrayView rawValueOf(QByteArrayView line, int tag, LineBuffer& scratch)
{
    const TagMarks& marks = tagMarks()[std::size_t(tag)];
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
    copyWithout(line, marks.open, withoutOpen);
    copyWithout(QByteArrayView(withoutOpen.data(), withoutOpen.size()), marks.close, scratch);
    return QByteArrayView(scratch.data(), scratch.size()).trimmed();
}

QString decode(QByteArrayView raw, bool utf8)
{
    QString value = decodePiece(raw, utf8);
    if (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()))
        value = value.trimmed();
    return value;
}

QString valueOf(QByteArrayView line, int tag, bool utf8)
{
    LineBuffer scratch;
    return decode(rawValueOf(line, tag, scratch), utf8);
}

// Serves the lines of a file read in blocks, without its byte order mark.
class BlockLines final
{
public:
    explicit BlockLines(LineBlockReader& blocks)
        : m_blocks(blocks)
    {
    }

    bool next(QByteArrayView& line)
    {
        while (!m_lines.next(line)) {
            QByteArrayView block;
            if (!m_blocks.next(block))
                return false;
            if (m_first && block.startsWith(kByteOrderMark))
                block = block.sliced(kByteOrderMark.size());
            m_first = false;
            m_lines = LineCursor<QByteArrayView>(block);
        }
        return true;
    }

private:
    LineBlockReader& m_blocks;
    LineCursor<QByteArrayView> m_lines {QByteArrayView()};
    bool m_first = true;
};

// The shelf line a line is, if it is one: 1 opens the library, -1 closes it.
int shelfMark(QByteArrayView line)
{
    const QByteArrayView body = line.trimmed();
    return body == "<shelf>" ? 1 : body == "</shelf>" ? -1 : 0;
}

// A line that holds nothing to place: blank, or one of the shelf lines around the books.
bool isFrameLine(QByteArrayView line)
{
    return line.trimmed().isEmpty() || shelfMark(line) != 0;
}

template <typename Lines> class DataFileReader final
{
public:
    DataFileReader(Lines& lines, bool utf8, Library& library, DataFileReport& report)
        : m_lines(lines)
        , m_utf8(utf8)
        , m_library(library)
        , m_report(report)
    {
    }

    void readAll()
    {
        m_library.clear();
        QByteArrayView line;
        quint64 tags = 0;
        // The writer closes every library it opens: a file that opens one and
        // does not close it was cut off, if only between two books.
        bool shelfOpen = false;
        while (nextLine(line, tags)) {
            if (tags & bit(kStartBook))
                readBook();
            else if (!isFrameLine(line))
                unplaced();
            else if (const int mark = shelfMark(line); mark != 0)
                shelfOpen = mark > 0;
        }
        if (shelfOpen && !m_report.cutOff)
            m_report.addEndMissing();
    }

private:
    bool nextLine(QByteArrayView& line, quint64& tags)
    {
        if (!m_lines.next(line))
            return false;
        ++m_lineNumber;
        tags = tagsOf(line);
        return true;
    }

    // The line just read is left out of the library.
    void unplaced() { m_report.addUnplacedLine(m_lineNumber); }

    // Reads one book element; a book or chapter cut off by the end of the file
    // is dropped. Every line it leaves out is noted.
    void readBook()
    {
        std::optional<Book> book;

        QByteArrayView line;
        quint64 tags = 0;
        while (nextLine(line, tags)) {
            const quint64 bookTags = tags & kBookTags;
            if (bookTags == 0) {
                if (!isFrameLine(line))
                    unplaced();
                continue;
            }
            const int tag = std::countr_zero(bookTags);
            // Until its title opens the book, nothing else in the element counts.
            if (!book && tag != kBkTitle) {
                unplaced();
                continue;
            }
            switch (tag) {
            case kBkTitle: {
                // A second title drops the book begun before it.
                if (book)
                    unplaced();
                book.emplace();
                m_chapters.clear();
                book->bk_title = valueOf(line, tag, m_utf8);
                break;
            }
            case kBkAuthor:
                book->bk_author = valueOf(line, tag, m_utf8);
                break;
            case kChNamePrefix: {
                QString prefix = valueOf(line, tag, m_utf8);
                if (prefix.isEmpty())
                    prefix = book->bk_title + u"_Chapter_"_s;
                book->chNamePrefix = prefix;
                break;
            }
            case kBkDir:
                book->bk_dir = valueOf(line, tag, m_utf8);
                break;
            case kEndBook:
                // The chapters gathered in the reused list move into a list of
                // exactly their number: a large library takes less memory.
                book->chapters.reserve(m_chapters.size());
                std::move(m_chapters.begin(), m_chapters.end(), std::back_inserter(book->chapters));
                m_library.books.push_back(std::move(*book));
                return;
            case kStartChapter: {
                Chapter chapter;
                if (!readChapter(chapter))
                    return;
                m_chapters.push_back(std::move(chapter));
                break;
            }
            }
        }
        m_report.addCutOff();
    }

    // Reads one chapter element; false at the end of the file.
    bool readChapter(Chapter& chapter)
    {
        QByteArrayView line;
        quint64 tags = 0;
        while (nextLine(line, tags)) {
            const quint64 chapterTags = tags & kChapterTags;
            if (chapterTags == 0) {
                if (!isFrameLine(line))
                    unplaced();
                continue;
            }
            const int tag = std::countr_zero(chapterTags);
            if (tag == kEndChapter)
                return true;
            chapter.*chapterField(tag) = chapterValue(line, tag);
        }
        m_report.addCutOff();
        return false;
    }

    // Chapters mostly repeat their neighbours' voice, format and so on: such a
    // value is shared with the chapter before instead of decoded and stored again.
    QString chapterValue(QByteArrayView line, int tag)
    {
        const QByteArrayView raw = rawValueOf(line, tag, m_scratch);
        Recent& recent = m_recent[std::size_t(tag)];
        if (!recent.known || std::string_view(recent.raw) != std::string_view(raw.data(), std::size_t(raw.size()))) {
            recent.known = true;
            recent.raw.assign(raw.data(), std::size_t(raw.size()));
            recent.value = decode(raw, m_utf8);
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
    Library& m_library;
    DataFileReport& m_report;
    qint64 m_lineNumber = 0;
    LineBuffer m_scratch;
    std::array<Recent, kEndChapter> m_recent;
    std::vector<Chapter> m_chapters; // the chapters of the book being read
};

// One tagged line, exactly as writeTaggedValue writes it, normalising the field the same way.
void writeTaggedLine(BlockWriter& out, QByteArrayView tag, QString& value, QByteArrayView indent)
{
    normaliseTaggedValue(value);
    out.append(indent);
    out.append("<");
    out.append(tag);
    out.append(">");
    out.appendUtf8(value);
    out.append("</");
    out.append(tag);
    out.append(">\r\n");
}

void writeLibrary(BlockWriter& out, Library& library)
{
    out.append("<shelf>\r\n");
    for (Book& book : library.books) {
        out.append("<book>\r\n");
        writeTaggedLine(out, "bk_title", book.bk_title, "  ");
        writeTaggedLine(out, "bk_author", book.bk_author, "  ");
        writeTaggedLine(out, "bk_dir", book.bk_dir, "  ");
        writeTaggedLine(out, "chNamePrefix", book.chNamePrefix, "  ");
        for (Chapter& chapter : book.chapters) {
            out.append("<chapter>\r\n");
            for (const Chapter::Field& field : Chapter::fields())
                writeTaggedLine(out, field.key, chapter.*field.member, "    ");
            out.append("</chapter>\r\n");
        }
        out.append("</book>\r\n");
    }
    out.append("</shelf>\r\n");
}

} // namespace

void normaliseTaggedValue(QString& value)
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

QByteArray LibraryDataFile::format(Library& library)
{
    if (library.books.empty())
        return {};
    // About 70 bytes of markup a chapter field plus the values.
    BlockWriter out(qsizetype(library.books.size()) * 300 + library.totalChapterCount() * 1800);
    writeLibrary(out, library);
    return out.take();
}

bool LibraryDataFile::write(QIODevice& file, Library& library)
{
    BlockWriter out(file);
    if (!library.books.empty())
        writeLibrary(out, library);
    return out.finish();
}

namespace {

std::atomic<qint64> g_maxFileBytes {LibraryDataFile::kMaxFileBytes};

// The first of the two passes over a file: whether all of it is UTF-8, which
// decides how every value is decoded, and whether it can be read within the
// limit at all, before anything is changed.
struct FirstPass
{
    enum class Outcome { Read, Failed, TooLarge };
    Outcome outcome = Outcome::Read;
    bool utf8 = true;
};

FirstPass scanFile(QIODevice& file, qint64 limit)
{
    FirstPass pass;
    const qint64 start = file.pos();
    LineBlockReader blocks(file);
    QByteArrayView block;
    qint64 total = 0;
    while (blocks.next(block)) {
        total += block.size();
        if (total > limit) {
            pass.outcome = FirstPass::Outcome::TooLarge;
            return pass;
        }
        if (pass.utf8)
            pass.utf8 = isValidUtf8(block);
    }
    if (blocks.failed() || !file.seek(start))
        pass.outcome = FirstPass::Outcome::Failed;
    return pass;
}

} // namespace

qint64 LibraryDataFile::maxFileBytes()
{
    return g_maxFileBytes.load();
}

void LibraryDataFile::setMaxFileBytes(qint64 bytes)
{
    g_maxFileBytes.store(bytes > 0 ? bytes : kMaxFileBytes);
}

DataFileReport LibraryDataFile::read(const QByteArray& content, Library& library)
{
    DataFileReport report;
    QByteArrayView text(content);
    if (text.startsWith(kByteOrderMark))
        text = text.sliced(kByteOrderMark.size());
    LineCursor<QByteArrayView> lines(text);
    DataFileReader(lines, isValidUtf8(text), library, report).readAll();
    return report;
}

DataFileReport LibraryDataFile::read(QIODevice& file, Library& library)
{
    DataFileReport report;
    const auto unreadable = [&report, &file] {
        report.status = DataFileReport::Status::Unreadable;
        report.reason = file.errorString();
        return report;
    };
    if (file.isSequential())
        return read(file.readAll(), library);
    // A file that cannot be read, or has grown past the limit, shows in the
    // first pass, before the library is emptied.
    const FirstPass pass = scanFile(file, maxFileBytes());
    if (pass.outcome == FirstPass::Outcome::TooLarge) {
        report.status = DataFileReport::Status::TooLarge;
        return report;
    }
    if (pass.outcome == FirstPass::Outcome::Failed)
        return unreadable();
    LineBlockReader blocks(file);
    BlockLines lines(blocks);
    DataFileReader(lines, pass.utf8, library, report).readAll();
    if (blocks.failed()) {
        // Read once already, so this is rare; what was read stays, but the
        // file counts as unread and is never written over.
        return unreadable();
    }
    return report;
}

DataFileReport LibraryDataFile::readFile(const QString& path, Library& library)
{
    DataFileReport report;
    QFile file;
    if (!RegularFile::open(file, path, maxFileBytes(), &report.reason)) {
        report.status = report.reason == RegularFile::tooLargeMessage(path, maxFileBytes())
            ? DataFileReport::Status::TooLarge
            : DataFileReport::Status::Unreadable;
        return report;
    }
    report = read(file, library);
    if (report.status == DataFileReport::Status::TooLarge)
        report.reason = RegularFile::tooLargeMessage(path, maxFileBytes());
    else if (report.status == DataFileReport::Status::Unreadable)
        report.reason = DataFileReport::tr("%1 cannot be read: %2").arg(path, report.reason);
    return report;
}

namespace {

template <typename Lines> QStringList collectUrls(Lines& lines, bool utf8)
{
    QStringList urls;
    QByteArrayView line;
    while (lines.next(line)) {
        if (tagsOf(line) & bit(kChInputUrl)) {
            const QString url = valueOf(line, kChInputUrl, utf8);
            if (!url.isEmpty())
                urls.append(url);
        }
    }
    return urls;
}

} // namespace

QStringList LibraryDataFile::collectInputUrls(const QByteArray& content)
{
    QByteArrayView text(content);
    if (text.startsWith(kByteOrderMark))
        text = text.sliced(kByteOrderMark.size());
    LineCursor<QByteArrayView> lines(text);
    return collectUrls(lines, isValidUtf8(text));
}

std::optional<QStringList> LibraryDataFile::collectInputUrls(QIODevice& file)
{
    // As read() does: the encoding first, then the lines.
    const FirstPass pass = scanFile(file, maxFileBytes());
    if (pass.outcome != FirstPass::Outcome::Read)
        return std::nullopt;
    LineBlockReader blocks(file);
    BlockLines lines(blocks);
    QStringList urls = collectUrls(lines, pass.utf8);
    if (blocks.failed())
        return std::nullopt;
    return urls;
}
