/*
 * These tests check that reading and writing the data file in blocks gives the same result as
 * handling all of its bytes at once. readBlocks drives a LineBlockReader over an in-memory QBuffer
 * and collects what it yields. FailingDevice is a QIODevice that serves or accepts bytes only up
 * to a limit and then fails. With it, a read reports Unreadable and leaves the library as it was,
 * and a write returns false. largeLibrary produces a file several blocks long with non-ASCII text,
 * and each read case compares LibraryDataFile::read on a QFile with read on the same bytes.
 */
#include "LibraryTestSupport.h"

#include "base/LineBlockReader.h"
#include "library/LibraryDataFile.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A file that gives or takes only its first `limit` bytes and then fails.
class FailingDevice final : public QIODevice
{
public:
    // The content is moved in, and `limit` is the byte position at which reads and writes start to
    // fail. A device used for writing starts with empty content.
    FailingDevice(QByteArray content, qint64 limit)
        : m_content(std::move(content))
        , m_limit(limit)
    {
    }

    // This reports the full content size even when the limit is smaller, so a reader sized by
    // size() expects the whole file and only meets the error when it reads past the limit.
    qint64 size() const override { return m_content.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // pos() is the QIODevice position, which the base class advances by each count that
        // readData returns.
        const qint64 at = pos();
        // Returning -1 makes QIODevice::read report an error rather than end of data. For example,
        // with 1000 bytes of content and a limit of 500, the first 500 bytes come through and the
        // next read fails.
        if (at >= m_limit)
            return -1;
        // The count is the smallest of three values: the size asked for, the room left before the
        // limit, and the bytes left in the content. For example, at 490 with maxSize 100, limit
        // 500 and 1000 bytes, the count is 10.
        const qint64 count = std::min({maxSize, m_limit - at, qint64(m_content.size()) - at});
        std::memcpy(data, m_content.constData() + at, std::size_t(count));
        return count;
    }

    qint64 writeData(const char* data, qint64 maxSize) override
    {
        // A chunk that would pass the limit is refused whole, so nothing of it is appended.
        if (qint64(m_content.size()) + maxSize > m_limit)
            return -1;
        m_content.append(data, maxSize);
        return maxSize;
    }

private:
    QByteArray m_content;
    qint64 m_limit;
};

// Each block is copied out of the view before the next call to next() fills the view again.
std::vector<QByteArray> readBlocks(const QByteArray& content, qsizetype blockSize)
{
    QBuffer buffer;
    buffer.setData(content);
    // EXPECT rather than ASSERT is used because gtest's ASSERT macros can only be used in
    // functions that return void.
    EXPECT_TRUE(buffer.open(QIODevice::ReadOnly));
    LineBlockReader reader(buffer, blockSize);
    std::vector<QByteArray> blocks;
    QByteArrayView block;
    while (reader.next(block))
        blocks.push_back(block.toByteArray());
    // Checking failed() after the loop tells a reader that stopped on an error apart from one that
    // reached the end.
    EXPECT_FALSE(reader.failed());
    return blocks;
}

// A library larger than one block of the file reader, with text outside ASCII.
Library largeLibrary()
{
    Library library = makeLibrary(3, 250);
    // This text mixes Latin-1, non-Latin-1 punctuation and a character outside the Basic
    // Multilingual Plane. The Latin-1 case later shows how each of them survives a byte-by-byte
    // decode.
    library.books[1].chapters[7].ch_desc = u"Café – „quoted“ 🎧"_s;
    return library;
}

// The library is taken by value because format changes the records it writes (see
// WritesTheExampleByteForByte), and the caller's copy must stay as it was.
QByteArray formatOf(Library library)
{
    return LibraryDataFile::format(library);
}

} // namespace

// With blocks of 16 bytes, three rules hold: no block is empty, every block but the last ends with
// '\n', and the blocks joined give the input back. The second rule means that a 100-byte line
// comes out whole in one block, and that content with no '\n' at all comes out as a single block.
TEST(LineBlockReader, BlocksEndAtLineEndsAndTogetherAreTheFile)
{
    const QByteArray longLine(100, 'x');
    struct Case
    {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        {"empty", {}},
        {"short lines", "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\n"},
        {"no line end at the end", "alpha\nbeta\ngamma delta epsilon"},
        {"a line longer than the block", "a\n" + longLine + "\nb\n"},
        {"only a long line", longLine},
        {"empty lines", "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::vector<QByteArray> blocks = readBlocks(test.content, 16);
        QByteArray joined;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_FALSE(blocks[i].isEmpty());
            if (i + 1 < blocks.size()) {
                EXPECT_TRUE(blocks[i].endsWith('\n')) << blocks[i].constData();
            }
            joined += blocks[i];
        }
        EXPECT_EQ(joined, test.content);
    }
}

TEST(DataFileRead, ReadingAFileInBlocksGivesWhatReadingItsBytesGives)
{
    const QByteArray utf8 = formatOf(largeLibrary());
    ASSERT_GT(utf8.size(), 600 * 1024); // several blocks
    // One byte that is not UTF-8, far past the first block, makes the whole file Latin-1.
    QByteArray latin1 = utf8;
    // Inserting the byte before the last "</bk_title>" puts it at the end of the last book's
    // title, which is checked after the loop.
    latin1.insert(latin1.lastIndexOf("</bk_title>"), '\xE9');
    struct Case
    {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        {"UTF-8", utf8},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + utf8},
        {"Latin-1", latin1},
        {"LF line ends", QByteArray(utf8).replace("\r\n", "\n")},
        {"cut off in a chapter", utf8.left(utf8.size() * 2 / 3)},
    };
    QTemporaryDir dir;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QString path = dir.filePath(u"quill.dat"_s);
        ASSERT_TRUE(writeTestFile(path, test.content));

        Library fromBytes;
        // Both libraries start with the same indices, which a read must leave as they are.
        // fromFile is copied from fromBytes so that the two reads begin from identical state.
        fromBytes.currentBookIndex = 2;
        fromBytes.currentChapterIndex = 200;
        Library fromFile = fromBytes;
        const DataFileReport bytesReport = LibraryDataFile::read(test.content, fromBytes);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const DataFileReport fileReport = LibraryDataFile::read(file, fromFile);
        // A file that is cut off still counts as read. Its damage shows in the status and in the
        // first line that was out of place.
        EXPECT_TRUE(fileReport.wasRead());
        // Read in blocks or whole, a file finds the same lines out of place.
        EXPECT_EQ(fileReport.status, bytesReport.status);
        EXPECT_EQ(fileReport.firstUnplacedLine, bytesReport.firstUnplacedLine);

        EXPECT_EQ(fromFile.books, fromBytes.books);
        // Reading builds records only: what is current stays for the document to check.
        EXPECT_EQ(fromFile.currentBookIndex, 2);
        EXPECT_EQ(fromFile.currentChapterIndex, 200);
    }
    // The library reads back as it was, and the Latin-1 file keeps its byte.
    const Library expected = largeLibrary();
    Library back;
    LibraryDataFile::read(utf8, back);
    EXPECT_EQ(back.books, expected.books);
    LibraryDataFile::read(latin1, back);
    EXPECT_TRUE(back.books[2].bk_title.endsWith(u'é'));
    // Because one stray byte makes the whole file Latin-1, the UTF-8 text elsewhere is decoded
    // byte by byte. The expected value is therefore the UTF-8 bytes of the original text read as
    // Latin-1. The library `back` is reused, since a read replaces its books.
    EXPECT_EQ(back.books[1].chapters[7].ch_desc, QString::fromLatin1(u"Café – „quoted“ 🎧"_s.toUtf8()));
}

TEST(DataFileRead, AFileThatCannotBeReadChangesNothing)
{
    const QByteArray content = formatOf(largeLibrary());
    // The limit is half the file, so the read fails partway through.
    FailingDevice device(content, content.size() / 2);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    Library library = makeLibrary(1, 2);
    const Library before = library;
    const DataFileReport report = LibraryDataFile::read(device, library);
    EXPECT_EQ(report.status, DataFileReport::Status::Unreadable);
    EXPECT_FALSE(report.reason.isEmpty());
    EXPECT_EQ(library.books, before.books);
}

TEST(DataFileWrite, WritingInBlocksGivesTheWholeFileAndReportsAFailedWrite)
{
    Library library = largeLibrary();
    const QByteArray whole = formatOf(library);

    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    EXPECT_TRUE(LibraryDataFile::write(buffer, library));
    EXPECT_EQ(buffer.data(), whole);

    // The limit is one byte short of the whole file, so the last write is refused and write must
    // return false.
    FailingDevice full({}, whole.size() - 1);
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    EXPECT_FALSE(LibraryDataFile::write(full, library));
}
