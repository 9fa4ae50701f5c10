#include "gui/dialogs/BookPreferencesDialog.h"

#include "gui/voice/VoicePreferencesGroup.h"
#include "library/Document.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The Chapter page's naming rule: an audio file name whose extension does not
// fit the output format is made anew from the book's folder and the stem.
void fitAudioFileName(Document& document, Chapter& chapter, int position)
{
    const QString extension = outputFormatSuffix(chapter.outputFormat());
    if (!chapter.ch_output_file.toLower().endsWith(extension))
        chapter.ch_output_file = document.chapterAudioFilePath(position, chapter.ch_output_format);
}

} // namespace

BookPreferencesDialog::BookPreferencesDialog(Document& document, QWidget* parent)
    : QDialog(parent)
    , m_document(document)
{
    setObjectName(u"bookPreferencesDialog"_s);
    setWindowTitle(tr("Preferences for current book"));

    m_voice = new VoicePreferencesGroup(tr("Voice Configuration for all chapters in this book"), this);

    auto* cancel = new QPushButton(tr("Cancel"));
    cancel->setObjectName(u"cancelButton"_s);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* ok = new QPushButton(tr("OK"));
    ok->setObjectName(u"okButton"_s);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &BookPreferencesDialog::onOk);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_voice);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    m_voice->initialiseFromConfiguration(m_document);
}

void BookPreferencesDialog::onOk()
{
    const QString format = m_voice->formatText();
    const QString voice = m_voice->voiceText();
    const QString quality = m_voice->qualityText();
    const QString speed = m_voice->speedText();
    const QString volume = m_voice->volumeText();

    m_document.setDefaultVoice(voice, quality, speed, volume);
    if (Book* book = m_document.currentBook()) {
        for (int position = 0; position < int(book->chapters.size()); ++position) {
            Chapter& chapter = book->chapters[size_t(position)];
            chapter.ch_voice_name = voice;
            chapter.ch_voice_quality = quality;
            chapter.ch_voice_speed = speed;
            chapter.ch_voice_vol = volume;
            chapter.ch_output_format = format;
            fitAudioFileName(m_document, chapter, position);
        }
    }
    m_document.saveConf();
    accept();
    m_document.saveAndNotify();
}
