/*
 * Tests the voice catalogue: parsing a published voices.json, turning typed text into a catalogue
 * address, and listing, installing, resuming and refusing voice downloads through the command-line
 * binary and VoiceDownload. The fixture builds a test voice with a Python script and keeps each of
 * its files' bytes in m_bodies, keyed by its path under kFolder. The same bytes are served by an
 * in-process CatalogueServer under /voices/. files() derives the catalogue's sizes and MD5 sums
 * from those bodies, so a test can alter one entry and expect exactly that download to fail.
 * publish() places a catalogue on the server and returns its address. After each run the tests
 * check what the server was asked for and what is left in the voices folder.
 */
#include "CatalogueServer.h"
#include "SpeechTestSupport.h"

#include "support/FileSizeLimit.h"

#include "synthesis/NeuralVoice.h"
#include "voicecatalogue/CatalogueAddress.h"
#include "voicecatalogue/CatalogueFetcher.h"
#include "voicecatalogue/VoiceCatalogue.h"
#include "voicecatalogue/VoiceDownload.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The voice's key in the catalogue; installed voices sit in a folder of this name, and the model
// and config files are named after it.
const QString kKey = u"en_US-test-medium"_s;
// Where the voice's files lie relative to the catalogue's folder; both the catalogue's file paths
// and the server's paths under /voices/ begin with it.
const QString kFolder = u"en/en_US/test/medium/"_s;
// Debian's Python, which has python3-onnx (another python3 may come first on the path).
const QString kPython = u"/usr/bin/python3"_s;

// The result of one run of the command-line binary: exit code, standard output and standard error.
struct Outcome
{
    // Stays -1 unless the process exited normally, so a crash, a kill or a timeout never passes as
    // a status of 0.
    int status = -1;
    QString out;
    QString err;
};

// Runs quillomat-cli while this process's event loop goes on, so that the
// test's own server answers it.
Outcome runCli(const QStringList& arguments)
{
    QProcess process;
    // A blocking wait for the process would also stop this process's event loop, and with it the
    // in-process server the command is downloading from.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // Two minutes at most; after that the loop ends even if the command hangs, and the check below
    // kills it.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    process.start(QStringLiteral(QUILL_CLI_BINARY), arguments);
    loop.exec();
    // Still running here means only the timer ended the loop; the process is killed and reaped
    // before its output is read.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// The facts a catalogue entry states for one file. The size is stored as a double because JSON
// numbers are doubles.
QJsonObject fileFacts(const QByteArray& body)
{
    return {{u"size_bytes"_s, double(body.size())},
        {u"md5_digest"_s, QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex())}};
}

// One catalogue record with a fixed en_US language, medium quality and a single speaker; only the
// key and the file list vary between tests.
QJsonObject entry(const QString& key, const QJsonObject& files)
{
    return {{u"key"_s, key}, {u"name"_s, u"test"_s},
        {u"language"_s,
            QJsonObject {{u"code"_s, u"en_US"_s}, {u"family"_s, u"en"_s}, {u"region"_s, u"US"_s},
                {u"name_native"_s, u"English"_s}, {u"name_english"_s, u"English"_s},
                {u"country_english"_s, u"United States"_s}}},
        {u"quality"_s, u"medium"_s}, {u"num_speakers"_s, 1}, {u"speaker_id_map"_s, QJsonObject {}}, {u"files"_s, files},
        {u"aliases"_s, QJsonArray {}}};
}

QByteArray toJson(const QJsonObject& object)
{
    return QJsonDocument(object).toJson();
}

// Everything in the voices folder, hidden partial downloads and locks included.
QStringList voicesFolderEntries()
{
    return QDir(NeuralVoice::voicesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Each test gets a fresh temporary folder, the test voice's file bodies, and a server already
// serving those bodies.
class VoiceCatalogueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        useNullAudio();
        ASSERT_TRUE(m_dir.isValid());
        // The test voice as Piper publishes its voices: the model and its .onnx.json.
        const QString made = m_dir.filePath(kKey);
        QProcess python;
        python.start(kPython, {QStringLiteral(QUILL_TEST_DATA_DIR "/make_test_voice.py"), made, u"--as-published"_s});
        ASSERT_TRUE(python.waitForFinished(60000));
        ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        for (const QString& suffix : {u".onnx"_s, u".onnx.json"_s}) {
            QFile file(made + u'/' + kKey + suffix);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Keys become catalogue paths, for example kFolder followed by en_US-test-medium.onnx.
            m_bodies.insert(kFolder + kKey + suffix, file.readAll());
        }
        // An empty file is a file too.
        m_bodies.insert(kFolder + u"MODEL_CARD"_s, QByteArray());
        // Each body is served at /voices/ plus its catalogue path. This makes /voices/ on this
        // server the catalogue's folder, which the catalogue's relative paths resolve against.
        ASSERT_TRUE(m_server.listen());
        for (auto it = m_bodies.begin(); it != m_bodies.end(); ++it)
            m_server.addFile(u"/voices/"_s + it.key(), it.value());
    }

    // The voice's files as the catalogue states them; `change` alters one entry's facts.
    QJsonObject files(const std::function<void(QJsonObject&)>& change = {}) const
    {
        // Facts are always derived from the served bodies first. `change` runs afterwards, so it
        // may replace, add, move or remove an entry.
        QJsonObject result;
        for (auto it = m_bodies.begin(); it != m_bodies.end(); ++it)
            result.insert(it.key(), fileFacts(it.value()));
        if (change)
            change(result);
        return result;
    }

    // Each call replaces voices.json on the server, so each case in a loop gets its own catalogue
    // at the same address.
    QString publish(const QJsonObject& catalogue)
    {
        m_server.addFile(u"/voices/voices.json"_s, toJson(catalogue));
        return m_server.url(u"/voices/voices.json"_s);
    }

    // Parses in this process, using the published address as the base for resolving file paths. A
    // failed parse is recorded as a test failure and yields an empty catalogue.
    VoiceCatalogue parsed(const QJsonObject& catalogue)
    {
        QString error;
        const std::optional<VoiceCatalogue> result
            = VoiceCatalogue::parse(toJson(catalogue), QUrl(publish(catalogue)), &error);
        EXPECT_TRUE(result) << error.toStdString();
        return result.value_or(VoiceCatalogue {});
    }

    // The model's catalogue path, which is also the server path after /voices/.
    QString model() const { return kFolder + kKey + u".onnx"_s; }

    QTemporaryDir m_dir;
    QHash<QString, QByteArray> m_bodies;
    CatalogueServer m_server;
};

} // namespace

TEST(VoiceCatalogueParseTest, EntriesOutsideTheFolderOrMalformedAreLeftOutByName)
{
    // Well-formed facts: ten bytes and a digest of 32 hex digits. Each case below spoils one
    // thing.
    const QJsonObject good {{u"size_bytes"_s, 10}, {u"md5_digest"_s, u"0123456789abcdef0123456789abcdef"_s}};
    // The entry's key is set when it goes into the document.
    const auto voice = [&](const QString& path, const QJsonObject& facts) {
        return entry(QString(), QJsonObject {{path, facts}});
    };
    // Non-objects pass through unchanged, so the "notobject" case stays a bare number.
    const auto keyed = [](QJsonValue value, const QString& key) {
        if (!value.isObject())
            return value;
        QJsonObject object = value.toObject();
        object.insert(u"key"_s, key);
        return QJsonValue(object);
    };
    QJsonObject huge = good;
    // 3 GiB is 3072 MB, past the 2048 MB limit named in the expected reason.
    huge.insert(u"size_bytes"_s, 3.0 * 1024 * 1024 * 1024);
    QJsonObject noSum = good;
    noSum.remove(u"md5_digest"_s);
    QJsonObject fraction = good;
    // Not a whole number of bytes, so it is reported as having no size.
    fraction.insert(u"size_bytes"_s, 10.5);
    QJsonObject noLanguage = voice(u"a/v.onnx"_s, good);
    noLanguage.remove(u"language"_s);
    struct Case
    {
        QString key;
        QJsonValue value;
        QString reason;
    };
    const Case cases[] = {
        {u"climbs"_s, voice(u"a/../../../etc/v.onnx"_s, good), u"outside the catalogue's folder"_s},
        {u"encoded"_s, voice(u"a/%2e%2e/%2E%2E/v.onnx"_s, good), u"outside the catalogue's folder"_s},
        {u"absolute"_s, voice(u"/etc/v.onnx"_s, good), u"outside the catalogue's folder"_s},
        {u"otherhost"_s, voice(u"http://elsewhere.example/v.onnx"_s, good), u"outside the catalogue's folder"_s},
        {u"otherscheme"_s, voice(u"file:///etc/v.onnx"_s, good), u"outside the catalogue's folder"_s},
        {u"huge"_s, voice(u"a/v.onnx"_s, huge), u"larger than 2048 MB"_s},
        {u"nosum"_s, voice(u"a/v.onnx"_s, noSum), u"no MD5"_s},
        {u"fraction"_s, voice(u"a/v.onnx"_s, fraction), u"no size"_s},
        {u"nomodel"_s, voice(u"a/v.txt"_s, good), u"no model"_s},
        {u"nolanguage"_s, noLanguage, u"no language"_s},
        {u"notobject"_s, QJsonValue(42), u"no JSON object"_s},
        {u".hidden"_s, voice(u"a/v.onnx"_s, good), u"folder name"_s},
    };
    // The only acceptable entry. Its alias must find the same voice.
    QJsonObject fine = keyed(voice(u"en/fine/v.onnx"_s, good), u"fine"_s).toObject();
    fine.insert(u"aliases"_s, QJsonArray {u"fine-old"_s});
    QJsonObject document {{u"fine"_s, fine}};
    for (const Case& c : cases)
        document.insert(c.key, keyed(c.value, c.key));
    // The same document is parsed against an https address and a file address; relative paths
    // resolve against either.
    for (const QString& address : {u"https://mirror.example/piper/voices.json"_s, u"file:///srv/piper/voices.json"_s}) {
        QString error;
        const std::optional<VoiceCatalogue> catalogue
            = VoiceCatalogue::parse(QJsonDocument(document).toJson(), QUrl(address), &error);
        ASSERT_TRUE(catalogue) << error.toStdString();
        ASSERT_EQ(catalogue->keys(), QStringList {u"fine"_s}) << catalogue->problems().join(u'\n').toStdString();
        // An earlier name of the voice finds it too.
        EXPECT_EQ(catalogue->find(u"fine-old"_s), catalogue->find(u"fine"_s));
        EXPECT_EQ(catalogue->find(u"climbs"_s), nullptr);
        EXPECT_EQ(catalogue->voices().front().files.front().url, QUrl(address).resolved(QUrl(u"en/fine/v.onnx"_s)));
        // Exactly one problem for each refused case, and none for the accepted one.
        ASSERT_EQ(catalogue->problems().size(), qsizetype(std::size(cases))) << address.toStdString();
        for (const Case& c : cases) {
            const QStringList named = catalogue->problems().filter(u'"' + c.key + u'"');
            ASSERT_EQ(named.size(), 1) << c.key.toStdString();
            EXPECT_TRUE(named.front().contains(c.reason)) << named.front().toStdString();
        }
    }
    QString error;
    // A top-level array is refused with a reason. Truncated JSON is refused too.
    EXPECT_FALSE(VoiceCatalogue::parse("[1, 2]", QUrl(u"https://a.example/voices.json"_s), &error));
    EXPECT_TRUE(error.contains(u"no JSON object"_s)) << error.toStdString();
    EXPECT_FALSE(VoiceCatalogue::parse("{\"a\":", QUrl(u"https://a.example/voices.json"_s), &error));
}

TEST(CatalogueAddressTest, AddressesFoldersAndWhatIsRefused)
{
    // An empty voices.json that exists, so the local folder and file forms resolve to it.
    // none.json does not exist and is refused.
    QTemporaryDir dir;
    QFile list(dir.filePath(u"voices.json"_s));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.close();
    const QUrl local = QUrl::fromLocalFile(list.fileName());
    struct Case
    {
        QString text;
        QUrl expected; // invalid: refused
    };
    // A folder or a bare host gets voices.json appended, an explicit file is kept, and a local
    // folder, path or file URL all give the same file URL. ftp, a file URL on another host, a
    // missing local file, https without a host and empty text are refused.
    const Case cases[] = {
        {u"https://mirror.example/piper/"_s, QUrl(u"https://mirror.example/piper/voices.json"_s)},
        {u"http://mirror.example"_s, QUrl(u"http://mirror.example/voices.json"_s)},
        {u"https://mirror.example/list.json"_s, QUrl(u"https://mirror.example/list.json"_s)},
        {dir.path(), local},
        {list.fileName(), local},
        {local.toString(), local},
        {u"ftp://mirror.example/voices.json"_s, QUrl()},
        {u"file://otherhost/voices.json"_s, QUrl()},
        {dir.filePath(u"none.json"_s), QUrl()},
        {u"https:///voices.json"_s, QUrl()},
        {QString(), QUrl()},
    };
    for (const Case& c : cases) {
        QString error;
        const QUrl address = CatalogueAddress::fromText(c.text, &error);
        EXPECT_EQ(address, c.expected) << c.text.toStdString();
        // An error message is set exactly when the text is refused.
        EXPECT_EQ(error.isEmpty(), c.expected.isValid()) << c.text.toStdString();
    }
    // folderOf keeps the address up to and including its last slash.
    EXPECT_EQ(CatalogueAddress::folderOf(QUrl(CatalogueAddress::defaultAddress())),
        QUrl(u"https://huggingface.co/rhasspy/piper-voices/resolve/v1.0.0/"_s));
}

TEST_F(VoiceCatalogueTest, ListedInstalledWithCheckedSumsAndSpoken)
{
    const QString address = publish({{kKey, entry(kKey, files())}});
    // Each listed line is tab-separated: key, language, quality, and so on, ending with the
    // voice's state.
    const Outcome listed = runCli({u"voices"_s, u"--available"_s, u"--catalogue"_s, address});
    ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.startsWith(kKey + u"\ten_US\tmedium\t"_s)) << listed.out.toStdString();
    EXPECT_TRUE(listed.out.endsWith(u"\tavailable\n"_s)) << listed.out.toStdString();
    // A German filter lists nothing, as the only voice is en_US.
    EXPECT_EQ(
        runCli({u"voices"_s, u"--available"_s, u"--language"_s, u"de"_s, u"--catalogue"_s, address}).out, QString());

    const Outcome installed = runCli({u"install-voice"_s, kKey, u"--catalogue"_s, address});
    ASSERT_EQ(installed.status, 0) << installed.err.toStdString();
    EXPECT_TRUE(installed.out.contains(u"download: 100%\n"_s)) << installed.out.toStdString();
    EXPECT_TRUE(installed.out.endsWith(u"en_US test (neural)\t"_s + kKey + u'\n')) << installed.out.toStdString();
    EXPECT_EQ(voicesFolderEntries(), QStringList {kKey});
    // A transfer that was never cut needs no resumption.
    EXPECT_EQ(m_server.rangeRequests(), 0);

    QFile text(m_dir.filePath(u"text.txt"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Hello there, this is spoken.");
    text.close();
    const QString wav = m_dir.filePath(u"spoken.wav"_s);
    // The installed voice is named by its language code, its catalogue name and "(neural)".
    const Outcome spoken
        = runCli({u"speak-file"_s, text.fileName(), u"--out"_s, wav, u"--voice"_s, u"en_US test (neural)"_s});
    ASSERT_EQ(spoken.status, 0) << spoken.err.toStdString();
    EXPECT_GT(readWav(wav).frames, 0);

    // Listed as installed now; and the copy kept at the last fetch serves the
    // shell's completion without the network.
    EXPECT_TRUE(runCli({u"voices"_s, u"--available"_s, u"--catalogue"_s, address}).out.endsWith(u"\tinstalled\n"_s));
    // Requests counted so far; the cached listing must add none.
    const qsizetype asked = m_server.requests().size();
    const Outcome cached
        = runCli({u"voices"_s, u"--available"_s, u"--cached"_s, u"--keys-only"_s, u"--catalogue"_s, address});
    EXPECT_EQ(cached.out, kKey + u'\n') << cached.err.toStdString();
    EXPECT_EQ(m_server.requests().size(), asked);
}

TEST_F(VoiceCatalogueTest, RefusedDownloadsInstallNothingAndLeaveNothing)
{
    struct Case
    {
        QString name;
        std::function<void(QJsonObject&)> change;
        QString reason;
    };
    // The config file's catalogue path, moved or resized by two of the cases.
    const QString config = kFolder + kKey + u".onnx.json"_s;
    // Wrong checksum keeps the size but states a zero digest. Missing file lists a LICENSE the
    // server lacks. Leaving the catalogue moves the config under a path that climbs out. Larger
    // than stated claims 100 bytes for the config.
    const Case cases[] = {
        {u"wrong checksum"_s,
            [&](QJsonObject& f) {
                f.insert(model(),
                    QJsonObject {{u"size_bytes"_s, f.value(model())[u"size_bytes"_s]},
                        {u"md5_digest"_s, u"00000000000000000000000000000000"_s}});
            },
            u"does not match the catalogue's size and checksum"_s},
        {u"missing file"_s, [&](QJsonObject& f) { f.insert(kFolder + u"LICENSE"_s, fileFacts("licence")); }, u"404"_s},
        {u"leaves the catalogue"_s,
            [&](QJsonObject& f) { f.insert(u"../../elsewhere/"_s + kKey + u".onnx.json"_s, f.take(config)); },
            u"outside the catalogue's folder"_s},
        {u"larger than stated"_s,
            [&](QJsonObject& f) {
                f.insert(
                    config, QJsonObject {{u"size_bytes"_s, 100}, {u"md5_digest"_s, f.value(config)[u"md5_digest"_s]}});
            },
            u"larger than the catalogue says"_s},
    };
    for (const Case& c : cases) {
        const QString address = publish({{kKey, entry(kKey, files(c.change))}});
        const Outcome installed = runCli({u"install-voice"_s, kKey, u"--catalogue"_s, address});
        EXPECT_EQ(installed.status, 1) << c.name.toStdString();
        EXPECT_TRUE(installed.err.contains(c.reason)) << c.name.toStdString() << ": " << installed.err.toStdString();
        // Nothing remains, hidden partial downloads and locks included.
        EXPECT_EQ(voicesFolderEntries(), QStringList()) << c.name.toStdString();
    }
    // An unknown key is refused with a pointer to the listing command.
    const Outcome unknown
        = runCli({u"install-voice"_s, u"xx_XX-none-low"_s, u"--catalogue"_s, m_server.url(u"/voices/voices.json"_s)});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(unknown.err.contains(u"voices --available"_s)) << unknown.err.toStdString();
    // Status 2 for an unknown option, and for --language without --available.
    EXPECT_EQ(runCli({u"voices"_s, u"--anything"_s}).status, 2);
    EXPECT_EQ(runCli({u"voices"_s, u"--language"_s, u"en"_s}).status, 2);
}

TEST_F(VoiceCatalogueTest, CutTransferGoesOnWithRangeOrStartsOver)
{
    const QString whole = u"/voices/"_s + model();
    const qsizetype size = m_bodies.value(model()).size();
    // The request text as the server records it: path, a space, and the range. For a 1000-byte
    // model, from(500) is the path followed by " bytes=500-".
    const auto from = [&](qsizetype offset) {
        return whole + u" bytes=%1-"_s.arg(offset);
    };
    // What the server was asked for the model since `before`. Qt's network
    // access sends a request again by itself when a connection closes before
    // it read an answer, so a request repeated at once counts once.
    const auto modelRequests = [&](qsizetype before) {
        // Consecutive repeats collapse into one. The regex keeps .onnx requests but not .onnx.json
        // ones.
        QStringList asked;
        for (const QString& request : m_server.requests().mid(before).filter(QRegularExpression(u"\\.onnx( |$)"_s))) {
            if (asked.isEmpty() || asked.back() != request)
                asked << request;
        }
        return asked;
    };
    struct Case
    {
        bool ignoreRanges;
        qsizetype cutAfter;
        int cuts;
    };
    const Case cases[] = {
        {false, size / 2, 1},
        // A server that does not take ranges sends the whole file again.
        {true, size / 2, 1},
        // Cut again and again, more often than tries without progress are allowed, each getting further.
        {false, size / 40, 30},
    };
    for (const Case& c : cases) {
        const QString address = publish({{kKey, entry(kKey, files())}});
        m_server.setIgnoreRanges(c.ignoreRanges);
        // Cuts the model's transfer after cutAfter bytes, c.cuts times, closing rather than
        // hanging.
        m_server.cut(whole, c.cutAfter, false, c.cuts);
        const qsizetype before = m_server.requests().size();
        const Outcome installed = runCli({u"install-voice"_s, kKey, u"--catalogue"_s, address});
        ASSERT_EQ(installed.status, 0) << installed.err.toStdString();
        const QStringList asked = modelRequests(before);
        if (c.cuts == 1) {
            // The same requests are expected when ranges are ignored; the server then answers the
            // ranged request with the whole file, and the client starts over.
            EXPECT_EQ(asked.join(u'|').toStdString(), (whole + u'|' + from(size / 2)).toStdString());
        } else {
            // Thirty cuts exceed the attempt limit, so the download only completes if progress
            // lets it go on. With cutAfter 100, request i asks from byte 100·i.
            ASSERT_GT(asked.size(), VoiceDownload::kMaxAttempts + 1) << asked.join(u'|').toStdString();
            for (qsizetype i = 1; i < asked.size(); ++i)
                EXPECT_EQ(asked.at(i), from(i * c.cutAfter)) << asked.join(u'|').toStdString();
        }
        EXPECT_EQ(voicesFolderEntries(), QStringList {kKey});
        // Removed so the next case starts with an empty voices folder.
        EXPECT_EQ(runCli({u"remove-voice"_s, kKey}).status, 0);
    }
}

TEST_F(VoiceCatalogueTest, StoppedDownloadGoesOnLaterAndCancelledOneLeavesNothing)
{
    const VoiceCatalogue catalogue = parsed({{kKey, entry(kKey, files())}});
    ASSERT_NE(catalogue.find(kKey), nullptr);
    const qint64 half = m_bodies.value(model()).size() / 2;
    for (const bool cancel : {true, false}) {
        // The server sends half the model and then nothing: stopped while it hangs.
        m_server.cut(u"/voices/"_s + model(), half, true);
        VoiceDownload download(QStringLiteral(QUILL_CLI_BINARY));
        QSignalSpy finished(&download, &VoiceDownload::finished);
        // Stops the download once some but not all bytes have arrived; isRunning keeps later
        // progress from stopping it again.
        QObject::connect(&download, &VoiceDownload::progress, &download, [&](qint64 done, qint64) {
            if (done > 0 && done < catalogue.find(kKey)->totalBytes() && download.isRunning()) {
                if (cancel)
                    download.cancel();
                else
                    download.interrupt();
            }
        });
        download.start(*catalogue.find(kKey));
        ASSERT_TRUE(finished.wait(60000));
        // The first emission's first argument carries the result.
        const auto result = finished.front().front().value<VoiceDownloadResult>();
        if (cancel) {
            EXPECT_EQ(result.outcome, VoiceDownloadResult::Outcome::Cancelled);
            EXPECT_EQ(voicesFolderEntries(), QStringList());
            continue;
        }
        EXPECT_EQ(result.outcome, VoiceDownloadResult::Outcome::Interrupted);
        // An interrupted download keeps its hidden partial folder, and a cancelled one removes it.
        // The interrupted pass runs second, so its partial is left for the download below.
        EXPECT_EQ(voicesFolderEntries(), QStringList {u".download-"_s + kKey});
    }
    // The next download asks for the rest only.
    VoiceDownload again(QStringLiteral(QUILL_CLI_BINARY));
    QSignalSpy finished(&again, &VoiceDownload::finished);
    again.start(*catalogue.find(kKey));
    ASSERT_TRUE(finished.wait(60000));
    const auto result = finished.front().front().value<VoiceDownloadResult>();
    EXPECT_EQ(result.outcome, VoiceDownloadResult::Outcome::Installed) << result.message.toStdString();
    EXPECT_EQ(result.id, kKey);
    // The resumed request starts at the half already saved.
    EXPECT_TRUE(m_server.requests().contains(u"/voices/%1 bytes=%2-"_s.arg(model()).arg(half)))
        << m_server.requests().join(u' ').toStdString();
    EXPECT_EQ(voicesFolderEntries(), QStringList {kKey});
}

TEST_F(VoiceCatalogueTest, FullDiskSaysSoAndLeavesNothing)
{
    const VoiceCatalogue catalogue = parsed({{kKey, entry(kKey, files())}});
    ASSERT_NE(catalogue.find(kKey), nullptr);
    VoiceDownload download(QStringLiteral(QUILL_CLI_BINARY));
    QSignalSpy finished(&download, &VoiceDownload::finished);
    {
        // A file-size limit of half the model, in force only in this scope, makes writing the
        // model fail partway; it is lifted before the checks.
        const FileSizeLimit full(rlim_t(m_bodies.value(model()).size() / 2));
        download.start(*catalogue.find(kKey));
        ASSERT_TRUE(finished.wait(60000));
    }
    const auto result = finished.front().front().value<VoiceDownloadResult>();
    EXPECT_EQ(result.outcome, VoiceDownloadResult::Outcome::Failed);
    EXPECT_TRUE(result.message.contains(u"cannot be written"_s)) << result.message.toStdString();
    // The failed write leaves no partial download behind.
    EXPECT_EQ(voicesFolderEntries(), QStringList());
}
