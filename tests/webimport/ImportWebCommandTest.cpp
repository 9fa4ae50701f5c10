// "quillomat-cli import-web" against the tests' own web server: the program
// runs as users run it, on the offscreen platform, while this process serves
// the pages.

#include "ImportLibraryFixture.h"
#include "TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray page(const QByteArray& title, const QByteArray& body)
{
    return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + body + "</body></html>";
}

class ImportWebCommandTest : public ImportLibraryFixture
{
protected:
    void SetUp() override
    {
        ImportLibraryFixture::SetUp();
        ASSERT_TRUE(server.listen());
        server.addPage(u"/index.html"_s,
            page("Index",
                "<p>The index.</p><a href=\"one.html\">One</a> <a href=\"one.html#end\">One, end</a>"
                "<a href=\"two.html\">Two</a> <a href=\"#top\">Top</a>"));
        server.addPage(u"/one.html"_s, page("Page One", "<p>First words.</p>"));
        server.addPage(u"/two.html"_s, page("Page Two", "<p>Second words.</p>"));
    }

    struct Outcome
    {
        int status = -1;
        QStringList lines;
        QString err;
    };

    // Runs the program without blocking, so this process goes on serving pages.
    Outcome Run(const QStringList& arguments, const QString& program = QStringLiteral(QUILL_CLI_BINARY))
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QT_QPA_PLATFORM"_s); // the command picks the offscreen platform itself
        environment.remove(u"DISPLAY"_s);
        // The command runs the browser engine, which frees some of its own objects
        // through a base type of another size; under the address sanitizer that one
        // check is off for it, as for the test programs themselves.
        const QString sanitizer = environment.value(u"ASAN_OPTIONS"_s);
        environment.insert(u"ASAN_OPTIONS"_s,
            sanitizer.isEmpty() ? u"new_delete_type_mismatch=0"_s : sanitizer + u":new_delete_type_mismatch=0"_s);
        process.setProcessEnvironment(environment);
        process.start(
            program, arguments + QStringList {u"--library"_s, doc->dataFilePath(), u"--conf"_s, doc->confFilePath()});
        EXPECT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 100000));
        Outcome outcome;
        outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        outcome.lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        outcome.err = QString::fromUtf8(process.readAllStandardError());
        return outcome;
    }

    // The library as the program left it in the data file.
    std::vector<Chapter> savedChapters()
    {
        Document reader(prompt, nullptr, DocumentPaths {doc->dataFilePath(), doc->confFilePath()});
        reader.readDataFile();
        return reader.library().books.at(0).chapters;
    }

    TestHttpServer server;
};

TEST_F(ImportWebCommandTest, ImportsOnePageAsANewChapter)
{
    const Outcome result = Run({u"import-web"_s, server.url(u"/one.html"_s), u"--book"_s, u"Tales"_s});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    ASSERT_EQ(result.lines.size(), 1);
    EXPECT_TRUE(result.lines.at(0).startsWith(u"C\t0\t3\tPage One\t"_s + server.url(u"/one.html"_s)))
        << result.lines.at(0).toStdString();
    const std::vector<Chapter> chapters = savedChapters();
    ASSERT_EQ(chapters.size(), 4u);
    EXPECT_EQ(chapters.at(3).ch_title, u"Page One"_s);
    EXPECT_EQ(chapters.at(3).ch_input_txt, bookFolder() + u"Tales_Chapter_3.txt"_s);
    EXPECT_EQ(readFile(chapters.at(3).ch_input_txt), QByteArray("First words."));
}

TEST_F(ImportWebCommandTest, AllImportsThePageAndEachLinkedPageOnce)
{
    const Outcome result = Run({u"import-web"_s, server.url(u"/index.html"_s), u"--book"_s, u"0"_s, u"--all"_s});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.lines.size(), 3);
    const std::vector<Chapter> chapters = savedChapters();
    ASSERT_EQ(chapters.size(), 6u);
    EXPECT_EQ(chapters.at(3).ch_title, u"Index"_s);
    EXPECT_EQ(chapters.at(4).ch_title, u"Page One"_s);
    EXPECT_EQ(chapters.at(5).ch_title, u"Page Two"_s);
    EXPECT_EQ(server.requests().count(u"/one.html"_s), 1);
}

TEST_F(ImportWebCommandTest, ABookOrPageThatIsNotThereFails)
{
    struct Case
    {
        QStringList arguments;
        QString message;
    };
    const Case cases[] {
        {{u"import-web"_s, server.url(u"/one.html"_s), u"--book"_s, u"Poems"_s}, u"No book \"Poems\""_s},
        {{u"import-web"_s, server.url(u"/one.html"_s), u"--book"_s, u"7"_s}, u"No book \"7\""_s},
        {{u"import-web"_s, u"http://127.0.0.1:9/closed.html"_s, u"--book"_s, u"0"_s}, u"Could not load"_s},
        {{u"import-web"_s, server.url(u"/one.html"_s)}, u"Usage: quillomat-cli import-web"_s},
    };
    for (const Case& test : cases) {
        const Outcome result = Run(test.arguments);
        EXPECT_EQ(result.status, 1) << test.arguments.join(u' ').toStdString();
        EXPECT_TRUE(result.err.contains(test.message)) << result.err.toStdString();
        EXPECT_TRUE(result.lines.isEmpty());
    }
    EXPECT_EQ(savedChapters().size(), 3u);
}

} // namespace

TEST_F(ImportWebCommandTest, WithoutItsHelperProgramTheCommandSaysSoAndFails)
{
    // quillomat-cli alone, away from the helper that sits beside it in the
    // build as it does when installed.
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    ASSERT_TRUE(QDir(prefix.path()).mkpath(u"bin"_s));
    const QString lonely = prefix.filePath(u"bin/quillomat-cli"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILL_CLI_BINARY), lonely));
    const Outcome result = Run({u"import-web"_s, server.url(u"/one.html"_s), u"--book"_s, u"Tales"_s}, lonely);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains(u"Cannot run "_s + prefix.path() + u"/libexec/quillomat-import-web"_s))
        << result.err.toStdString();
    EXPECT_EQ(savedChapters().size(), 3u);
}
