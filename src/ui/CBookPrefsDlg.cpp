/*
 * Builds the book preferences dialog around a CVoicePrefsGroup and, on OK, applies its values to
 * every chapter of the current book. The group is filled from the configuration when the dialog is
 * made. OnOK reads it back, sets the document's default voice, rewrites each chapter's voice
 * settings and output format, saves the configuration, closes the dialog and then saves the
 * document.
 */
#include "ui/CBookPrefsDlg.h"

#include "library/CVelmoro_KELDoc.h"
#include "ui/CVoicePrefsGroup.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The Chapter page's naming rule: an audio file name whose extension does not
// fit the output format is made anew from the book's folder and the stem.
void FitAudioFileName(CVelmoro_KELDoc& document, CChapter& chapter, int position)
{
    // The name is lowered before the test, so "Ch1.MP3" keeps its name for an MP3 chapter, while
    // "ch1.wav" is rebuilt by ChapterAudioFilePath.
    const QString extension = chapter.IsMp3() ? u".mp3"_s : u".wav"_s;
    if (!chapter.ch_output_file.toLower().endsWith(extension))
        chapter.ch_output_file = document.ChapterAudioFilePath(position, chapter.ch_output_format);
}

} // namespace

CBookPrefsDlg::CBookPrefsDlg(CVelmoro_KELDoc& document, QWidget* parent)
    : QDialog(parent)
    , m_document(document)
{
    setObjectName(u"dialog1589"_s);
    setWindowTitle(u"Preferences for current book"_s);

    m_voice = new CVoicePrefsGroup(u"Voice Configuration for all chapters in this book"_s, this);

    auto* cancel = new QPushButton(u"Cancel"_s);
    cancel->setObjectName(u"button2"_s);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* ok = new QPushButton(u"OK"_s);
    ok->setObjectName(u"button1"_s);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CBookPrefsDlg::OnOK);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_voice);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    m_voice->ShowValues();
    m_voice->InitialiseFromConfiguration(m_document);
}

void CBookPrefsDlg::OnOK()
{
    m_voice->TakeValues();
    const QString format = m_voice->FormatText();
    const QString voice = m_voice->VoiceText();
    const QString quality = m_voice->QualityText();
    const QString speed = m_voice->SpeedText();
    const QString volume = m_voice->VolumeText();

    m_document.SetDefaultVoice(voice, quality, speed, volume);
    if (CBook* book = m_document.CurrentBook()) {
        // Positions are counted as int for ChapterAudioFilePath and cast to size_t to index the
        // chapters; with no current book only the default voice changes.
        for (int position = 0; position < int(book->chapters.size()); ++position) {
            CChapter& chapter = book->chapters[size_t(position)];
            chapter.ch_voice_name = voice;
            chapter.ch_voice_quality = quality;
            chapter.ch_voice_speed = speed;
            chapter.ch_voice_vol = volume;
            // Set before FitAudioFileName, which passes ch_output_format to ChapterAudioFilePath
            // when the extension has to change.
            chapter.ch_output_format = format;
            FitAudioFileName(m_document, chapter, position);
        }
    }
    m_document.SaveConf();
    accept();
    m_document.SaveAndNotify();
}
