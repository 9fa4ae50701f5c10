/*
 * Drives the voice download dialog end to end against a CatalogueServer that serves a catalogue
 * and model files over HTTP. VoiceInstallCommands opens the dialog, which loads the catalogue from
 * the address stored in the profile and lists its voices in a table narrowed by search and
 * filters. Installing a voice downloads it into the neural voices folder and emits
 * installFinished, after which the page's voice list holds it. The test lets the first load fail,
 * then publishes a real test voice and a German entry whose model is absent. It then checks
 * accessibility, filtering, a successful install, a failed one and a cancelled one.
 */
#include "PageTestSupport.h"
#include "speech/CatalogueServer.h"

#include "base/ProgramFiles.h"
#include "gui/voice/GetVoicesDialog.h"
#include "gui/voice/VoiceInstallCommands.h"
#include "synthesis/NeuralVoice.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// entry() takes the voice name from the key's second dash section, so "en_US-test-medium" gives
// "test". kVoiceName is how the page's voice list shows that voice once it is installed.
const QString kKey = u"en_US-test-medium"_s;
const QString kVoiceName = u"en_US test (neural)"_s;

// Gives the size and MD5 hex digest the catalogue lists for a file. For example, facts("gone")
// gives a size of 4, which matches the body the server later serves for the German model.
QJsonObject facts(const QByteArray& body)
{
    return {{u"size_bytes"_s, double(body.size())},
        {u"md5_digest"_s, QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex())}};
}

// Builds one catalogue record. For the code "en_US", the family is the first two characters, "en",
// and the country is everything from index 3, "US".
QJsonObject entry(
    const QString& key, const QString& code, const QString& language, const QString& quality, const QJsonObject& files)
{
    return {{u"key"_s, key}, {u"name"_s, key.section(u'-', 1, 1)},
        {u"language"_s,
            QJsonObject {{u"code"_s, code}, {u"family"_s, code.left(2)}, {u"name_english"_s, language},
                {u"country_english"_s, code.mid(3)}}},
        {u"quality"_s, quality}, {u"num_speakers"_s, 1}, {u"files"_s, files}, {u"aliases"_s, QJsonArray {}}};
}

class GetVoicesDialogTest : public PageFixture
{
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        makeBook({u"Good morning. The train leaves at nine."_s});
        // The server is started and its catalogue address is saved before any dialog opens. No
        // catalogue file is added yet, so the first load gets a 404.
        ASSERT_TRUE(m_server.listen());
        ASSERT_TRUE(saveProfileValue(u"VOICES/CATALOGUE"_s, m_server.url(u"/piper/voices.json"_s)));
    }

    // The test voice as published, served; and a German voice whose model the server lacks.
    void publish()
    {
        const QString made = folderPath(kKey);
        QProcess python;
        // Builds the voice in its published form; a failed run prints the script's error output.
        python.start(u"/usr/bin/python3"_s,
            {QDir::cleanPath(QStringLiteral(QUILL_TEST_DATA_DIR "/../../speech/data/make_test_voice.py")), made,
                u"--as-published"_s});
        ASSERT_TRUE(python.waitForFinished(60000));
        ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        QJsonObject files;
        // Both the model and its .onnx.json are served under /piper/en/ and listed by their path
        // relative to /piper/, with matching size and digest.
        for (const QString& suffix : {u".onnx"_s, u".onnx.json"_s}) {
            QFile file(made + u'/' + kKey + suffix);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray body = file.readAll();
            m_server.addFile(u"/piper/en/"_s + kKey + suffix, body);
            files.insert(u"en/"_s + kKey + suffix, facts(body));
        }
        // The German entry lists a model file the server does not have, so installing it fails
        // with a 404.
        const QJsonObject catalogue {{kKey, entry(kKey, u"en_US"_s, u"English"_s, u"medium"_s, files)},
            {u"de_DE-gone-low"_s,
                entry(u"de_DE-gone-low"_s, u"de_DE"_s, u"German"_s, u"low"_s,
                    {{u"de/de_DE-gone-low.onnx"_s, facts("gone")}})}};
        m_server.addFile(u"/piper/voices.json"_s, QJsonDocument(catalogue).toJson());
    }

    CatalogueServer m_server;
};

} // namespace

TEST_F(GetVoicesDialogTest, LoadsSearchesFiltersAndInstallsIntoTheVoiceLists)
{
    ChapterPage& page = showChapter(0);
    // The voice must be missing before the install so the later lookup proves the install added
    // it.
    ASSERT_EQ(page.voiceList()->findText(kVoiceName), -1);
    VoiceInstallCommands commands(*document, window.get());

    // No catalogue there yet: the dialog says so and offers to try again.
    commands.getVoices();
    GetVoicesDialog* dialog = commands.getVoicesDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->statusText().startsWith(u"Loading"_s)) << dialog->statusText().toStdString();
    // qWaitFor keeps the event loop running until the status text leaves the loading message, for
    // up to 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->statusText().startsWith(u"Loading"_s); }, 30000));
    EXPECT_TRUE(dialog->statusText().contains(u"404"_s)) << dialog->statusText().toStdString();
    auto* retry = dialog->findChild<QPushButton*>(u"reloadCatalogue"_s);
    ASSERT_TRUE(retry->isVisible());
    publish();
    retry->click();
    // "2 voice" matches the count of both catalogue entries once the reload succeeds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->statusText().contains(u"2 voice"_s); }, 30000))
        << dialog->statusText().toStdString();
    EXPECT_FALSE(retry->isVisible());

    // Every control is named for a screen reader, the fields by their labels,
    // and Tab goes from the search through the filters to the list and the buttons.
    auto* search = dialog->findChild<QLineEdit*>(u"voiceSearch"_s);
    auto* language = dialog->findChild<QComboBox*>(u"languageFilter"_s);
    auto* quality = dialog->findChild<QComboBox*>(u"qualityFilter"_s);
    auto* table = dialog->findChild<QTableView*>(u"catalogueVoices"_s);
    auto* install = dialog->findChild<QPushButton*>(u"installVoice"_s);
    QList<QWidget*> buddies;
    // Collects every label's buddy so that each field can be checked as named by a label.
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        buddies << label->buddy();
    const QList<QWidget*> chain {search, language, quality, table, install};
    for (QWidget* widget : chain) {
        ASSERT_NE(widget, nullptr);
        // A button is read by its text.
        EXPECT_FALSE(widget == install ? install->text().isEmpty() : widget->accessibleName().isEmpty())
            << widget->objectName().toStdString();
        if (widget != install) {
            EXPECT_TRUE(buddies.contains(widget)) << widget->objectName().toStdString();
            QWidget* next = widget->nextInFocusChain();
            // Skips widgets that take no focus, so each step compares the next widget Tab would
            // reach. The button is last in the chain and is never looked past.
            while (next != nullptr && next->focusPolicy() == Qt::NoFocus)
                next = next->nextInFocusChain();
            EXPECT_EQ(next, chain.at(chain.indexOf(widget) + 1)) << widget->objectName().toStdString();
        }
    }

    // Search, language and quality narrow the list; sizes and states are shown.
    ASSERT_EQ(table->model()->rowCount(), 2);
    search->setText(u"germ"_s);
    EXPECT_EQ(table->model()->rowCount(), 1);
    search->clear();
    language->setCurrentIndex(language->findData(u"en_US"_s));
    ASSERT_EQ(table->model()->rowCount(), 1);
    // English with low quality leaves no rows, because the only English voice is medium quality.
    quality->setCurrentIndex(quality->findData(u"low"_s));
    EXPECT_EQ(table->model()->rowCount(), 0);
    quality->setCurrentIndex(quality->findData(u"medium"_s));
    ASSERT_EQ(table->model()->rowCount(), 1);
    EXPECT_EQ(table->model()->index(0, 0).data().toString(), kKey);
    // Column 4 holds the size, which for the small test model is shown in kilobytes; column 5
    // holds the install state.
    EXPECT_TRUE(table->model()->index(0, 4).data().toString().endsWith(u"kB"_s))
        << table->model()->index(0, 4).data().toString().toStdString();

    // Install: the voice joins the page's voice list, and the dialog shows it installed.
    table->setCurrentIndex(table->model()->index(0, 0));
    ASSERT_TRUE(install->isEnabled());
    // The spy is attached before the click so the signal cannot be emitted unseen.
    QSignalSpy finished(&commands, &VoiceInstallCommands::installFinished);
    install->click();
    EXPECT_TRUE(dialog->isDownloading());
    ASSERT_TRUE(finished.wait(120000)) << dialog->statusText().toStdString();
    EXPECT_EQ(finished.at(0).at(0).toString(), kKey);
    EXPECT_TRUE(dialog->statusText().contains(u"is installed"_s)) << dialog->statusText().toStdString();
    EXPECT_GE(page.voiceList()->findText(kVoiceName), 0);
    EXPECT_EQ(table->model()->index(0, 5).data().toString(), u"Installed"_s);
    EXPECT_FALSE(install->isEnabled());

    // A voice whose file the server lacks: the reason shows, nothing more is installed.
    language->setCurrentIndex(0);
    quality->setCurrentIndex(0);
    search->setText(u"de_DE"_s);
    table->setCurrentIndex(table->model()->index(0, 0));
    install->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isDownloading(); }, 30000));
    EXPECT_TRUE(dialog->statusText().contains(u"404"_s)) << dialog->statusText().toStdString();
    // The voices folder, hidden entries included, still holds only the first voice, so the failed
    // download left no partial file behind.
    EXPECT_EQ(QDir(NeuralVoice::voicesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList {kKey});

    // Cancel Download while the server hangs halfway: nothing stays.
    m_server.addFile(u"/piper/de/de_DE-gone-low.onnx"_s, "gone");
    m_server.cut(u"/piper/de/de_DE-gone-low.onnx"_s, 2, true);
    auto* cancel = dialog->findChild<QPushButton*>(u"cancelDownload"_s);
    install->click();
    ASSERT_TRUE(cancel->isEnabled());
    // Waiting until the server has received the model request makes the cancel happen during the
    // download, not before it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.requests().contains(u"/piper/de/de_DE-gone-low.onnx"_s); }));
    cancel->click();
    // Cancelling ends the download at once, with no wait, and enables Install again.
    EXPECT_FALSE(dialog->isDownloading());
    EXPECT_TRUE(dialog->statusText().contains(u"cancelled"_s)) << dialog->statusText().toStdString();
    EXPECT_TRUE(install->isEnabled());
    EXPECT_EQ(QDir(NeuralVoice::voicesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList {kKey});
    dialog->close();
}
