#include "library/CLibraryDataFile.h"

#include "app/TaggedText.h"
#include "library/CLibrary.h"
#include "library/TextLines.h"

#include <QBuffer>
#include <QHash>

#include <array>
#include <bit>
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
const std::array<QString, kTagCount>& TagNames()
{
    static const std::array<QString, kTagCount> names = {
        u"ch_title"_s,
        u"ch_num"_s,
        u"ch_desc"_s,
        u"ch_voice_name"_s,
        u"ch_voice_quality"_s,
        u"ch_voice_speed"_s,
        u"ch_voice_vol"_s,
        u"ch_input_url"_s,
        u"ch_input_txt"_s,
        u"ch_input_file"_s,
        u"ch_output_file"_s,
        u"ch_output_format"_s,
        u"ch_stat_sz_txt"_s,
        u"ch_stat_sz_wav"_s,
        u"ch_stat_sz_mp3"_s,
        u"ch_stat_time_wav"_s,
        u"ch_stat_ttc_wav"_s,
        u"ch_stat_time_mp3"_s,
        u"ch_stat_ttc_mp3"_s,
        u"/chapter"_s,
        u"bk_title"_s,
        u"bk_author"_s,
        u"chNamePrefix"_s,
        u"bk_dir"_s,
        u"/book"_s,
        u"chapter"_s,
        u"book"_s,
    };
    return names;
}

// The chapter field of each chapter tag (kChTitle to kChStatTtcMp3).
QString CChapter::*ChapterField(int tag)
{
    static const std::array<QString CChapter::*, kEndChapter> fields = [] {
        std::array<QString CChapter::*, kEndChapter> result {};
        const QString* names = TagNames().data();
        for (const CChapter::Field& field : CChapter::Fields()) {
            for (int candidate = 0; candidate < kEndChapter; ++candidate) {
                if (names[candidate] == QLatin1String(field.key))
                    result[std::size_t(candidate)] = field.member;
            }
        }
        return result;
    }();
    return fields[std::size_t(tag)];
}

// The set of tags a line carries. "<name>" occurs in a line exactly when some
// '<' is followed by the name and then '>', as no name holds either bracket,
// so one pass over the line's '<' finds every tag it carries.
quint64 TagsOf(QStringView line)
{
    static const QHash<QStringView, int> lookup = [] {
        QHash<QStringView, int> result;
        for (int tag = 0; tag < kTagCount; ++tag)
            result.insert(QStringView(TagNames()[std::size_t(tag)]), tag);
        return result;
    }();

    quint64 tags = 0;
    qsizetype open = line.indexOf(u'<');
    while (open >= 0) {
        const qsizetype close = line.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        const auto found = lookup.constFind(line.sliced(open + 1, close - open - 1));
        if (found != lookup.constEnd())
            tags |= Bit(*found);
        open = line.indexOf(u'<', open + 1);
    }
    return tags;
}

QString ValueOf(QStringView line, int tag)
{
    QString value = line.toString();
    ReadTaggedValue(value, TagNames()[std::size_t(tag)]);
    return value;
}

class CDataFileReader final
{
public:
    CDataFileReader(QStringView text, CLibrary& library, ILibraryTreeSink& tree)
        : m_lines(text)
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

        QStringView line;
        quint64 tags = 0;
        while (NextLine(line, tags)) {
            if (tags & Bit(kStartBook))
                ReadBook(root);
        }
    }

private:
    bool NextLine(QStringView& line, quint64& tags)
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

        QStringView line;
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
                book->bk_title = ValueOf(line, tag);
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
                book->bk_author = ValueOf(line, tag);
                break;
            case kChNamePrefix: {
                QString prefix = ValueOf(line, tag);
                if (prefix.isEmpty())
                    prefix = book->bk_title + u"_Chapter_"_s;
                book->chNamePrefix = prefix;
                break;
            }
            case kBkDir:
                book->bk_dir = ValueOf(line, tag);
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
        QStringView line;
        quint64 tags = 0;
        while (NextLine(line, tags)) {
            const quint64 chapterTags = tags & kChapterTags;
            if (chapterTags == 0)
                continue;
            const int tag = std::countr_zero(chapterTags);
            if (tag == kEndChapter)
                return true;
            chapter.*ChapterField(tag) = ValueOf(line, tag);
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

    CLineCursor m_lines;
    CLibrary& m_library;
    ILibraryTreeSink& m_tree;
};

} // namespace

QByteArray CLibraryDataFile::Format(CLibrary& library)
{
    QByteArray bytes;
    if (library.books.empty())
        return bytes;
    // About 60 bytes of markup a line plus the values.
    bytes.reserve(qsizetype(library.books.size()) * 400 + library.TotalChapterCount() * 1400);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);

    WriteTextLine(buffer, u"<shelf>"_s);
    for (CBook& book : library.books) {
        WriteTextLine(buffer, u"<book>"_s);
        WriteTaggedValue(buffer, u"bk_title"_s, book.bk_title, 1);
        WriteTaggedValue(buffer, u"bk_author"_s, book.bk_author, 1);
        WriteTaggedValue(buffer, u"bk_dir"_s, book.bk_dir, 1);
        WriteTaggedValue(buffer, u"chNamePrefix"_s, book.chNamePrefix, 1);
        for (CChapter& chapter : book.chapters) {
            WriteTextLine(buffer, u"<chapter>"_s);
            for (const CChapter::Field& field : CChapter::Fields())
                WriteTaggedValue(buffer, QLatin1String(field.key), chapter.*field.member, 2);
            WriteTextLine(buffer, u"</chapter>"_s);
        }
        WriteTextLine(buffer, u"</book>"_s);
    }
    WriteTextLine(buffer, u"</shelf>"_s);
    buffer.close();
    return bytes;
}

bool CLibraryDataFile::Write(QIODevice& file, CLibrary& library)
{
    const QByteArray bytes = Format(library);
    return file.write(bytes) == bytes.size();
}

void CLibraryDataFile::Read(const QByteArray& content, CLibrary& library, ILibraryTreeSink& tree)
{
    const QString text = DecodeTextFile(content);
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
    const QString text = DecodeTextFile(content);
    CLineCursor lines(text);
    QStringView line;
    while (lines.Next(line)) {
        if (TagsOf(line) & Bit(kChInputUrl)) {
            const QString url = ValueOf(line, kChInputUrl);
            if (!url.isEmpty())
                urls.append(url);
        }
    }
    return urls;
}
