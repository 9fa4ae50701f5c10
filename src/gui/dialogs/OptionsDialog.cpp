/*
 * Builds the Options dialog from the document's configuration and the subtitle settings, then
 * writes every control back when OK is pressed. The constructor lays out the author box, the
 * read-only folder box with Browse, the voice group and three subtitle ticks, and fills them last.
 * onOk hands each value to its own document setter, stores the subtitle formats separately through
 * SubtitleSettings, saves the configuration and accepts. onBrowse changes only the folder box;
 * nothing reaches the document before OK.
 */
#include "gui/dialogs/OptionsDialog.h"

#include "base/Prompt.h"
#include "gui/voice/VoicePreferencesGroup.h"
#include "library/Document.h"
#include "render/SubtitleSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

OptionsDialog::OptionsDialog(Document& document, QWidget* parent)
    : QDialog(parent)
    , m_document(document)
{
    setObjectName(u"optionsDialog"_s);
    setWindowTitle(tr("Options"));

    auto* authorGroup = new QGroupBox(tr("Default Author"));
    m_authorEdit = new QLineEdit;
    m_authorEdit->setObjectName(u"authorEdit"_s);
    auto* authorLabel = new QLabel(tr("Author"));
    authorLabel->setObjectName(u"authorLabel"_s);
    authorLabel->setBuddy(m_authorEdit);
    auto* authorLayout = new QVBoxLayout(authorGroup);
    authorLayout->addWidget(authorLabel);
    authorLayout->addWidget(m_authorEdit);

    auto* folderGroup = new QGroupBox(tr("Default Folders where files are kept"));
    m_folderEdit = new QLineEdit;
    m_folderEdit->setObjectName(u"booksFolderEdit"_s);
    // Typing cannot change the folder; only the Browse callback writes here, and OK stores
    // whatever text the box then shows.
    m_folderEdit->setReadOnly(true);
    m_folderEdit->setMinimumWidth(320);
    auto* folderLabel = new QLabel(tr("Folder where text and Audio Files will be stored."));
    folderLabel->setObjectName(u"booksFolderLabel"_s);
    folderLabel->setBuddy(m_folderEdit);
    auto* browse = new QPushButton(tr("Browse..."));
    browse->setObjectName(u"browseButton"_s);
    // When Browse has the focus it does not take over Return. Return stays with OK, which is made
    // the default button below.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &OptionsDialog::onBrowse);
    auto* folderLayout = new QGridLayout(folderGroup);
    folderLayout->addWidget(folderLabel, 0, 0, 1, 2);
    folderLayout->addWidget(m_folderEdit, 1, 0);
    folderLayout->addWidget(browse, 1, 1);

    m_voice = new VoicePreferencesGroup(tr("Default Voice Configuration"), this);

    auto* subtitleGroup = new QGroupBox(tr("Subtitles written with each audio file"));
    m_srt = new QCheckBox(tr("&SRT subtitles"));
    m_vtt = new QCheckBox(tr("&WebVTT subtitles with word times"));
    m_lrc = new QCheckBox(tr("&LRC lyrics with word times"));
    // The ticks come from SubtitleSettings, not from the document's configuration. The codes
    // "srt", "vtt" and "lrc" must match the ones onOk writes back.
    const QStringList subtitles = SubtitleSettings::formats();
    m_srt->setChecked(subtitles.contains(u"srt"_s));
    m_vtt->setChecked(subtitles.contains(u"vtt"_s));
    m_lrc->setChecked(subtitles.contains(u"lrc"_s));
    auto* subtitleLayout = new QHBoxLayout(subtitleGroup);
    for (QCheckBox* box : {m_srt, m_vtt, m_lrc})
        subtitleLayout->addWidget(box);

    auto* ok = new QPushButton(tr("OK"));
    ok->setObjectName(u"okButton"_s);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &OptionsDialog::onOk);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(authorGroup);
    layout->addWidget(folderGroup);
    layout->addWidget(m_voice);
    layout->addWidget(subtitleGroup);
    layout->addLayout(buttons);
    // The dialog cannot be shrunk below what its groups need, and it grows to fit them.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    // The controls show the configuration itself; OK stores what they show.
    const Configuration& conf = m_document.conf();
    m_authorEdit->setText(conf.cnf_user);
    m_folderEdit->setText(conf.cnf_dir);
    // The voice group reads its own starting values from the document rather than from conf.
    m_voice->initialiseFromConfiguration(m_document);
}

void OptionsDialog::onOk()
{
    // Nothing is checked: an empty author or folder is stored empty.
    m_document.setDefaultFolder(m_folderEdit->text());
    m_document.setDefaultAuthor(m_authorEdit->text());
    m_document.setDefaultVoiceSettings(m_voice->settings());
    QStringList subtitles;
    // Each ticked box adds its code in a fixed order. With SRT and LRC ticked the list is {"srt",
    // "lrc"}; with none ticked it is empty, and that empty list is stored.
    for (const auto& [box, format] : {std::pair {m_srt, u"srt"_s}, {m_vtt, u"vtt"_s}, {m_lrc, u"lrc"_s}}) {
        if (box->isChecked())
            subtitles << format;
    }
    SubtitleSettings::setFormats(subtitles);
    // A failed write has been reported; the dialog closes all the same.
    m_document.saveConf();
    accept();
}

void OptionsDialog::onBrowse()
{
    // The chooser starts at the folder now shown. The callback captures the edit itself and writes
    // the chosen folder into it; the document is not touched until OK.
    m_document.prompt().chooseFolder(tr("Choose folder"), m_folderEdit->text(), m_folderEdit,
        [edit = m_folderEdit](const QString& folder) { edit->setText(folder); });
}
