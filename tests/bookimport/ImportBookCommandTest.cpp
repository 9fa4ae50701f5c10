/*
 * Runs the command-line binary's import-book command as a separate process against a library data
 * file and a config file in a temporary folder. It then checks the exit status, standard output,
 * standard error and the library that was written. Standard output lists the new book's index,
 * then the titles of the chapters it kept. Refused input must exit with status 1, print nothing on
 * standard output, and leave both the data file and the chapter text folder as they were.
 */
#include "BookFixtures.h"

#include "base/SingleInstance.h"
#include "library/Library.h"
#include "library/LibraryDataFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

class ImportBookCommandTest : public testing::Test
{
protected:
    // status stays -1 unless the process ends normally, so a crash never matches an expected exit
    // code.
    struct Result
    {
        int status = -1;
        QString out;
        QString err;
    };

    // The arguments are taken by value so the command name can be prepended and the library and
    // config paths appended without touching the caller's list. All runs in one test share the
    // same data file, so books accumulate from run to run.
    Result Run(QStringList arguments)
    {
        arguments.prepend(u"import-book"_s);
        arguments << u"--library"_s << dataPath() << u"--conf"_s << m_dir.filePath(u"quill.cnf"_s);
        QProcess process;
        process.start(QStringLiteral(QUILL_CLI_BINARY), arguments);
        // Waits at most 60 seconds for the command to finish.
        process.waitForFinished(60000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    QString dataPath() const { return m_dir.filePath(u"quill.dat"_s); }
    // Writes the bytes under the given name in the temporary folder and returns the path for use
    // as a command argument; a second call with the same name replaces the file.
    QString book(const QByteArray& bytes, const QString& name = u"book.epub"_s) const
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }

    // Reads the data file back through LibraryDataFile. If the file cannot be opened or is not
    // read cleanly, the current test fails, but the library read so far is still returned.
    Library readLibrary() const
    {
        QFile file(dataPath());
        Library library;
        EXPECT_TRUE(file.open(QIODevice::ReadOnly) && LibraryDataFile::read(file, library).isClean());
        return library;
    }

    QTemporaryDir m_dir;
};

TEST_F(ImportBookCommandTest, PrintsTheNewBookAndItsChapters)
{
    Result result = Run({book(makeZip(epub3Book()))});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    // The first import gets index 0 and lists only the chapters kept by default; the left-out
    // contents is reported on standard error.
    EXPECT_EQ(result.out, u"0\nThe First Night\nPoems\n"_s);
    EXPECT_TRUE(result.err.contains(u"left out: Contents"_s)) << result.err.toStdString();

    // A second import into the same data file gets index 1. Here --all keeps the contents, --level
    // 2 splits at deeper headings and --title replaces the book's title.
    result = Run({book(makeZip(epub3Book())), u"--all"_s, u"--level"_s, u"2"_s, u"--title"_s, u"Owls"_s});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, u"1\nNight Verses\nContents\nThe First Night\nThe Owl\nThe Moon\n"_s);
    const Library library = readLibrary();
    ASSERT_EQ(library.books.size(), 2u);
    EXPECT_EQ(library.books[1].bk_title, u"Owls"_s);
    // Each chapter stores the path of its input text file, and that file must exist after the
    // import.
    EXPECT_TRUE(QFileInfo::exists(library.books[1].chapters[3].ch_input_txt));
}

TEST_F(ImportBookCommandTest, LibraryBoilerplateAndCaptionsAreLeftOutUnlessAsked)
{
    const QString page = book(libraryHtmlBook(), u"pg1342-images.html"_s);
    Result result = Run({page});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, u"0\nCHAPTER I. A Neighbour Arrives\nCHAPTER II.\nCHAPTER III.\n"_s);
    // Each left-out part is reported on its own line with its word count.
    EXPECT_TRUE(result.err.contains(u"left out: library header (49 words)\n"_s)) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(u"left out: licence (49 words)\n"_s)) << result.err.toStdString();
    Library library = readLibrary();
    EXPECT_EQ(library.books[0].bk_title, u"Pride and Prejudice"_s);
    EXPECT_EQ(library.books[0].bk_author, u"Jane Austen"_s);

    // With --all, the header, the front matter and the licence become chapters too. With
    // --captions, the caption line starts chapter index 3's text file.
    result = Run({page, u"--all"_s, u"--captions"_s});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.out,
        u"1\nlibrary header\nFront Matter\nCHAPTER I. A Neighbour Arrives\nCHAPTER II.\nCHAPTER III.\nlicence\n"_s);
    EXPECT_FALSE(result.err.contains(u"left out"_s));
    library = readLibrary();
    QFile chapter(library.books[1].chapters[3].ch_input_txt);
    ASSERT_TRUE(chapter.open(QIODevice::ReadOnly));
    EXPECT_TRUE(chapter.readAll().startsWith("I hope Mr. Bingley will like it."));
}

// A refused book or command changes nothing: not the data file, no text file.
TEST_F(ImportBookCommandTest, RefusalsWriteNothing)
{
    // A successful first import leaves a data file and a text folder to compare against after
    // every refusal.
    ASSERT_EQ(Run({book(htmlBook(), u"page.html"_s)}).status, 0);
    QFile data(dataPath());
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray dataBefore = data.readAll();
    const QString folder = QFileInfo(readLibrary().books[0].chapters[0].ch_input_txt).absolutePath();
    const QStringList filesBefore = QDir(folder).entryList(QDir::Files);

    // Neither a device nor a FIFO is read: either would never end or never start.
    const QString fifo = m_dir.filePath(u"fifo.epub"_s);
    // mkfifo creates a named pipe readable and writable only by its owner; opening it for reading
    // would wait until a writer appears.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(u"folder.epub"_s)));

    ZipEntries drm = epub3Book();
    // An encryption.xml that names one of the book's files marks the book as encrypted, and the
    // import is refused with a DRM message.
    drm.push_back({u"META-INF/encryption.xml"_s,
        R"(<encryption xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><EncryptedData xmlns="http://www.w3.org/2001/04/xmlenc#">
<EncryptionMethod Algorithm="http://www.w3.org/2001/04/xmlenc#aes128-cbc"/><CipherData>
<CipherReference URI="OEBPS/text/poems.xhtml"/></CipherData></EncryptedData></encryption>)"});
    // Each case pairs command arguments with a fragment expected on standard error. The cases
    // cover a bad archive, a ZIP holding no book, an unreadable path, a device, a pipe, a folder,
    // an out-of-range --level and a missing book argument.
    const struct
    {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{book("not a zip", u"text.epub"_s)}, "not a ZIP archive"},
        {{book(makeZip(drm), u"drm.epub"_s)}, "DRM"},
        {{book(makeZip({{u"a.txt"_s, "a"}}), u"plain.zip"_s)}, "holds no book that can be read"},
        {{m_dir.filePath(u"missing.epub"_s)}, "cannot be read"},
        {{u"/dev/zero"_s}, "/dev/zero is not a regular file"},
        {{fifo}, "fifo.epub is not a regular file"},
        {{m_dir.filePath(u"folder.epub"_s)}, "folder.epub is a folder"},
        {{book(makeZip(epub3Book())), u"--level"_s, u"0"_s}, "--level"},
        {{}, "needs a book file"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.message);
        const Result result = Run(test.arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(test.message))) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    {
        // While this scope holds the single-instance lock, the command refuses to run; the lock is
        // released at the closing brace.
        const SingleInstance running {QLatin1String(kSingleInstanceLockName)};
        const Result result = Run({book(makeZip(epub3Book()))});
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains(u"Quillomat is running"_s)) << result.err.toStdString();
    }
    // The data file's bytes and the text folder's file list must equal what they were before the
    // refusals.
    QFile after(dataPath());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), dataBefore);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), filesBefore);
}

} // namespace
