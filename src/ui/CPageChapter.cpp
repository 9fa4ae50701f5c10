#include "ui/CPageChapter.h"

#include "library/CChapter.h"
#include "library/CVelmoro_KELDoc.h"
#include "ui/CRightSheet.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLineEdit* MakeEdit(const QString& objectName, const QString& accessibleName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setAccessibleName(accessibleName);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

CPageChapter::CPageChapter(CVelmoro_KELDoc& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
{
    setObjectName(u"PageChapter"_s);
    setAccessibleName(u"Chapter"_s);
    CRightSheet::ApplyDialogColours(this);

    auto* titleGroup = new QGroupBox(u"Chapter Title"_s);
    m_title = MakeEdit(u"ChapterTitle"_s, u"Chapter Title"_s);
    auto* titleLayout = new QVBoxLayout(titleGroup);
    titleLayout->addWidget(m_title);

    auto* filesGroup = new QGroupBox(u"Files"_s);
    auto* files = new QGridLayout(filesGroup);
    auto* inputLabel = new QLabel(u"Input Text File Name  where imported text will be saved to"_s);
    m_inputFile = MakeEdit(u"InputTextFile"_s, u"Input text file name"_s);
    inputLabel->setBuddy(m_inputFile);
    auto* urlLabel = new QLabel(u"URL To Import Data From"_s);
    m_url = MakeEdit(u"ImportUrl"_s, u"URL to import data from"_s);
    urlLabel->setBuddy(m_url);
    auto* formatLabel = new QLabel(u"Wav/Mp3"_s);
    m_format = new QComboBox;
    m_format->setObjectName(u"OutputFormat"_s);
    m_format->setAccessibleName(u"Audio format"_s);
    m_format->addItems({u"wave"_s, u"mp3"_s});
    m_format->setEnabled(false);
    formatLabel->setBuddy(m_format);
    auto* audioLabel = new QLabel(u"Wav/Mp3 File Name"_s);
    m_audioFile = MakeEdit(u"AudioFile"_s, u"Audio file name"_s);
    audioLabel->setBuddy(m_audioFile);
    files->addWidget(inputLabel, 0, 0, 1, 2);
    files->addWidget(m_inputFile, 1, 0, 1, 2);
    files->addWidget(urlLabel, 2, 0, 1, 2);
    files->addWidget(m_url, 3, 0, 1, 2);
    files->addWidget(formatLabel, 4, 0);
    files->addWidget(audioLabel, 4, 1);
    files->addWidget(m_format, 5, 0);
    files->addWidget(m_audioFile, 5, 1);
    files->setColumnStretch(1, 1);

    m_editor = new QPlainTextEdit;
    m_editor->setObjectName(u"ChapterText"_s);
    m_editor->setAccessibleName(u"Chapter text"_s);
    m_editor->setReadOnly(true);
    m_editor->setPlainText(u"Please type your text here."_s);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleGroup);
    layout->addWidget(filesGroup);
    layout->addWidget(m_editor, 1);
}

CPageChapter::~CPageChapter()
{
    if (m_document.ActiveChapterPage() == this)
        m_document.SetActiveChapterPage(nullptr);
}

void CPageChapter::LoadFromChapter()
{
    if (m_retired)
        return;
    m_document.SetActiveChapterPage(this);
    const CChapter* chapter = m_document.CurrentChapter();
    if (!chapter)
        return;
    m_title->setText(chapter->ch_title);
    m_inputFile->setText(chapter->ch_input_txt);
    m_audioFile->setText(chapter->ch_output_file);
    m_url->setText(chapter->ch_input_url);
    // The first format whose name begins with the stored one; "wave" otherwise.
    int format = 0;
    for (int item = 0; item < m_format->count(); ++item) {
        if (!chapter->ch_output_format.isEmpty()
            && m_format->itemText(item).startsWith(chapter->ch_output_format, Qt::CaseInsensitive)) {
            format = item;
            break;
        }
    }
    m_format->setCurrentIndex(format);
    if (!chapter->ch_input_txt.trimmed().isEmpty()) {
        QFile file(chapter->ch_input_txt);
        // A missing text file leaves the editor as it is.
        if (file.open(QIODevice::ReadOnly))
            m_editor->setPlainText(QString::fromUtf8(file.readAll()));
    }
    m_loaded = true;
}

void CPageChapter::StoreToChapter()
{
    // This page only shows the chapter: there is nothing of its own to write back.
}

void CPageChapter::PostPlay()
{
    QMetaObject::invokeMethod(this, &CPageChapter::OnPlay, Qt::QueuedConnection);
}

void CPageChapter::OnPlay()
{
    // Playing arrives with the page's audio controls.
}

bool CPageChapter::RunCreateAudioJob(int jobIndex, int jobCount)
{
    Q_UNUSED(jobIndex)
    Q_UNUSED(jobCount)
    return false;
}

bool CPageChapter::RunReadAloudJob(int jobIndex, int jobCount)
{
    Q_UNUSED(jobIndex)
    Q_UNUSED(jobCount)
    return false;
}

void CPageChapter::Retire()
{
    m_retired = true;
    m_batchMode = true;
    if (m_document.ActiveChapterPage() == this)
        m_document.SetActiveChapterPage(nullptr);
}
