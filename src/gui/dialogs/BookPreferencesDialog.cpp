/*
 * Edits the voice settings of the document's current book. The dialog fills a
 * VoicePreferencesGroup from the document's configuration, and on OK writes the chosen settings as
 * the new defaults and into every chapter of the current book, renaming chapter audio files whose
 * extension no longer fits the chosen format. It then saves the configuration, closes, and saves
 * the document, notifying its listeners.
 */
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
    // The name is lowered before the comparison, so only the letters' case in the file name does
    // not matter.
    const QString extension = outputFormatSuffix(chapter.outputFormat());
    // A name that already fits keeps any folder or stem the user gave it; only a mismatched one is
    // rebuilt from the chapter's position.
    if (!chapter.ch_output_file.toLower().endsWith(extension))
        chapter.ch_output_file = document.chapterAudioFilePath(position, chapter.outputFormat());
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

    // The group starts from the document's current settings, so pressing OK without changes
    // rewrites the same values.
    m_voice->initialiseFromConfiguration(m_document);
}

void BookPreferencesDialog::onOk()
{
    const VoiceSettings chosen = m_voice->settings();
    // The book's chapters take the format too; new books keep the configured one.
    VoiceSettings defaults = chosen;
    defaults.format = m_document.conf().voiceSettings().format;
    m_document.setDefaultVoiceSettings(defaults);
    // With no book open only the defaults change.
    if (Book* book = m_document.currentBook()) {
        for (int position = 0; position < int(book->chapters.size()); ++position) {
            Chapter& chapter = book->chapters[size_t(position)];
            chapter.setVoiceSettings(chosen);
            fitAudioFileName(m_document, chapter, position);
        }
    }
    // The configuration is saved and the dialog closed before the document is saved and its
    // listeners are told.
    m_document.saveConf();
    accept();
    m_document.saveAndNotify();
}
