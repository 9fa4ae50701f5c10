/*
 * Lets the user browse a voice catalogue and install one voice at a time. On construction it
 * fetches the catalogue from the given address, or from the configured one when that is empty.
 * When the fetch ends, the voices go into CatalogueModel, which a sortable table shows through
 * CatalogueFilter, and the language and quality boxes are filled from them. Install starts a
 * VoiceDownload whose progress, install phase and result drive the progress bar and the status
 * line. updateButtons sets every button's state again after each of these steps. While a voice is
 * being installed, the dialog cannot be dismissed.
 */
#include "gui/voice/GetVoicesDialog.h"

#include "base/DisplayText.h"
#include "gui/voice/CatalogueFilter.h"
#include "gui/voice/CatalogueModel.h"
#include "synthesis/NeuralVoice.h"
#include "voicecatalogue/CatalogueAddress.h"
#include "voicecatalogue/CatalogueFetcher.h"
#include "voicecatalogue/VoiceDownload.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Piper's qualities, from the smallest model to the largest.
const QStringList kQualities {u"x_low"_s, u"low"_s, u"medium"_s, u"high"_s};

} // namespace

GetVoicesDialog::GetVoicesDialog(const QString& address, QWidget* parent)
    : QDialog(parent)
    , m_addressText(address)
    , m_fetcher(new CatalogueFetcher(this))
    , m_download(new VoiceDownload(QString(), this))
    , m_model(new CatalogueModel(this))
    , m_filter(new CatalogueFilter(this))
{
    setObjectName(u"getVoicesDialog"_s);
    setWindowTitle(tr("Get Voices"));
    // The filter reads the model before buildControls hands the filter to the table.
    m_filter->setSourceModel(m_model);
    buildControls();
    connect(m_fetcher, &CatalogueFetcher::finished, this, &GetVoicesDialog::onCatalogueLoaded);
    connect(m_download, &VoiceDownload::progress, this, &GetVoicesDialog::onProgress);
    connect(m_download, &VoiceDownload::installing, this, &GetVoicesDialog::onInstalling);
    connect(m_download, &VoiceDownload::finished, this, &GetVoicesDialog::onDownloadFinished);
    // The first fetch starts at once; the table stays empty until onCatalogueLoaded.
    reload();
}

GetVoicesDialog::~GetVoicesDialog()
{
    // Nothing of a download the dialog started outlives it half done.
    m_download->cancel();
}

void GetVoicesDialog::buildControls()
{
    m_status = new QLabel(this);
    m_status->setObjectName(u"catalogueStatus"_s);
    m_status->setWordWrap(true);
    // Plain text, so error and problem messages are shown exactly as written and never taken as
    // rich text markup.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_status->setAccessibleName(tr("Status"));

    m_search = new QLineEdit(this);
    m_search->setObjectName(u"voiceSearch"_s);
    m_search->setAccessibleName(tr("Search voices"));
    m_search->setPlaceholderText(tr("Name or language"));
    m_search->setClearButtonEnabled(true);
    auto* searchLabel = new QLabel(tr("&Search:"), this);
    searchLabel->setBuddy(m_search);
    m_language = new QComboBox(this);
    m_language->setObjectName(u"languageFilter"_s);
    m_language->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_language->setAccessibleName(tr("Language"));
    auto* languageLabel = new QLabel(tr("&Language:"), this);
    languageLabel->setBuddy(m_language);
    m_quality = new QComboBox(this);
    m_quality->setObjectName(u"qualityFilter"_s);
    m_quality->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_quality->setAccessibleName(tr("Quality"));
    auto* qualityLabel = new QLabel(tr("&Quality:"), this);
    qualityLabel->setBuddy(m_quality);

    m_table = new QTableView(this);
    m_table->setObjectName(u"catalogueVoices"_s);
    m_table->setAccessibleName(tr("Voices to download"));
    m_table->setModel(m_filter);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSortingEnabled(true);
    // Sorting is on from the start, by voice name in ascending order; the filter compares the
    // model's sort role.
    m_table->sortByColumn(CatalogueModel::KeyColumn, Qt::AscendingOrder);
    // Tab leaves the table instead of moving from cell to cell, so the tab order set below holds.
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setMinimumSize(640, 300);
    auto* tableLabel = new QLabel(tr("&Voices:"), this);
    tableLabel->setBuddy(m_table);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"downloadProgress"_s);
    m_progress->setAccessibleName(tr("Download progress"));
    m_progress->setVisible(false);

    auto* buttons = new QDialogButtonBox(this);
    m_install = buttons->addButton(tr("&Install"), QDialogButtonBox::ActionRole);
    m_install->setObjectName(u"installVoice"_s);
    m_cancel = buttons->addButton(tr("&Cancel Download"), QDialogButtonBox::ActionRole);
    m_cancel->setObjectName(u"cancelDownload"_s);
    m_retry = buttons->addButton(tr("&Try Again"), QDialogButtonBox::ActionRole);
    m_retry->setObjectName(u"reloadCatalogue"_s);
    m_close = buttons->addButton(QDialogButtonBox::Close);
    m_close->setObjectName(u"closeButton"_s);
    // Close goes through reject, which refuses while a voice is being installed.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_install, &QPushButton::clicked, this, &GetVoicesDialog::install);
    connect(m_cancel, &QPushButton::clicked, this, &GetVoicesDialog::cancelDownload);
    connect(m_retry, &QPushButton::clicked, this, &GetVoicesDialog::reload);
    connect(m_search, &QLineEdit::textChanged, m_filter, &CatalogueFilter::setSearchText);
    // Each combo item carries a language code or a quality as its data. The "All" items carry an
    // empty string, which the filter takes as no restriction.
    connect(m_language, &QComboBox::currentIndexChanged, this,
        [this] { m_filter->setLanguage(m_language->currentData().toString()); });
    connect(m_quality, &QComboBox::currentIndexChanged, this,
        [this] { m_filter->setQuality(m_quality->currentData().toString()); });
    // The current row changes on clicks and keys, and also when the filter sorts, filters or
    // resets; Install follows each of these.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &GetVoicesDialog::updateButtons);
    connect(m_filter, &QAbstractItemModel::modelReset, this, &GetVoicesDialog::updateButtons);
    connect(m_filter, &QAbstractItemModel::layoutChanged, this, &GetVoicesDialog::updateButtons);
    // Activating a row, by double-click or Enter, installs it just as the button does.
    connect(m_table, &QAbstractItemView::activated, this, &GetVoicesDialog::install);

    auto* filters = new QHBoxLayout;
    filters->addWidget(searchLabel);
    filters->addWidget(m_search, 2);
    filters->addWidget(languageLabel);
    filters->addWidget(m_language, 1);
    filters->addWidget(qualityLabel);
    filters->addWidget(m_quality);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addLayout(filters);
    layout->addWidget(tableLabel);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_progress);
    layout->addWidget(buttons);
    // The order in which they are read: what to look for, the list, what to do.
    setTabOrder(m_search, m_language);
    setTabOrder(m_language, m_quality);
    setTabOrder(m_quality, m_table);
    setTabOrder(m_table, m_install);
    setTabOrder(m_install, m_cancel);
    setTabOrder(m_cancel, m_retry);
    setTabOrder(m_retry, m_close);
}

void GetVoicesDialog::reload()
{
    QString error;
    const QUrl address
        = CatalogueAddress::fromText(m_addressText.isEmpty() ? CatalogueAddress::configured() : m_addressText, &error);
    // The old list is cleared before every attempt, so a failed reload leaves no stale voices
    // behind.
    m_model->setVoices({});
    if (!address.isValid()) {
        setStatus(error);
        updateButtons();
        return;
    }
    setStatus(tr("Loading the voice catalogue from %1\u2026").arg(CatalogueAddress::shown(address)));
    m_fetcher->fetch(address);
    updateButtons();
}

void GetVoicesDialog::onCatalogueLoaded()
{
    const std::optional<VoiceCatalogue>& catalogue = m_fetcher->catalogue();
    // No catalogue means the fetch failed, and the fetcher's error text becomes the status.
    if (!catalogue) {
        setStatus(m_fetcher->error());
        updateButtons();
        return;
    }
    m_model->setVoices(catalogue->voices());
    fillFilters();
    m_table->resizeColumnsToContents();
    // For example, 40 voices and 3 refused entries give the count sentence, then "3 entry(s) left
    // out, the first:" with the first problem's text.
    QString status = tr("%n voice(s) in the catalogue.", nullptr, int(catalogue->voices().size()));
    // The first refused entry says what kind of trouble it is; the count says how much.
    if (!catalogue->problems().isEmpty())
        status += u' '
            + tr("%n entry(s) left out, the first: %1", nullptr, int(catalogue->problems().size()))
                  .arg(catalogue->problems().front());
    setStatus(status);
    // The first row in sorted and filtered order becomes current, so Install can be used at once.
    if (m_filter->rowCount() > 0)
        m_table->setCurrentIndex(m_filter->index(0, 0));
    updateButtons();
}

void GetVoicesDialog::fillFilters()
{
    QMap<QString, QString> languages; // shown text → code, so that they are listed by name
    QStringList qualities;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const CatalogueVoice* voice = m_model->voiceAt(row);
        // The shown text joins name and code, e.g. "English (United States) — en_US". Voices with
        // the same name and code collapse into one entry, and the map lists entries in order of
        // that text.
        languages.insert(
            CatalogueModel::languageText(*voice) + u" \u2014 "_s + voice->languageCode, voice->languageCode);
        if (!qualities.contains(voice->quality))
            qualities << voice->quality;
    }
    // Ordered as in kQualities. A quality missing from that list has index -1 and so sorts ahead
    // of x_low.
    std::sort(qualities.begin(), qualities.end(),
        [](const QString& a, const QString& b) { return kQualities.indexOf(a) < kQualities.indexOf(b); });
    // Signals are blocked while the lists are rebuilt, so clearing and refilling push no interim
    // choice into the filter. The first item added, "All", becomes current, and the filter is then
    // cleared to match it.
    const QSignalBlocker blockLanguage(m_language);
    const QSignalBlocker blockQuality(m_quality);
    m_language->clear();
    m_language->addItem(tr("All languages"), QString());
    for (auto it = languages.begin(); it != languages.end(); ++it)
        m_language->addItem(it.key(), it.value());
    m_quality->clear();
    m_quality->addItem(tr("All qualities"), QString());
    for (const QString& quality : std::as_const(qualities))
        m_quality->addItem(quality, quality);
    m_filter->setLanguage({});
    m_filter->setQuality({});
}

int GetVoicesDialog::currentSourceRow() const
{
    const QModelIndex current = m_table->currentIndex();
    // The table shows filter rows, while the model needs its own row, so the index is mapped back;
    // -1 when nothing is current.
    return current.isValid() ? m_filter->mapToSource(current).row() : -1;
}

void GetVoicesDialog::updateButtons()
{
    const bool downloading = m_download->isRunning();
    const int row = currentSourceRow();
    // Install needs no download running, a real row, and a voice that is not yet installed.
    m_install->setEnabled(!downloading && m_model->voiceAt(row) != nullptr && !m_model->isInstalled(row));
    // Cancel is off once the download reaches its install phase.
    m_cancel->setEnabled(downloading && !m_download->isInstalling());
    // Try Again shows only while no fetch runs, no catalogue is held and no download runs.
    m_retry->setVisible(!m_fetcher->isBusy() && !m_fetcher->catalogue() && !downloading);
    m_progress->setVisible(downloading);
}

void GetVoicesDialog::install()
{
    const CatalogueVoice* voice = m_model->voiceAt(currentSourceRow());
    // Repeats the button's rules, because activating a row reaches here even while the button is
    // disabled.
    if (voice == nullptr || m_download->isRunning() || m_model->isInstalled(currentSourceRow()))
        return;
    m_downloadKey = voice->key;
    // Progress is kept in tenths of a percent, from 0 to 1000.
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    setStatus(tr("Downloading the voice %1\u2026").arg(voice->key));
    m_download->start(*voice);
    updateButtons();
    // Focus moves to Cancel, so the download can be stopped with a key press.
    m_cancel->setFocus();
}

void GetVoicesDialog::cancelDownload()
{
    m_download->cancel();
}

void GetVoicesDialog::onProgress(qint64 done, qint64 total)
{
    // For example 3 MB done of 12 MB gives 3 × 1000 / 12 = 250. The multiplication is done in
    // qint64, so large files do not overflow before the division. A total of 0 or less shows 0.
    m_progress->setValue(total > 0 ? int(done * 1000 / total) : 0);
}

void GetVoicesDialog::onInstalling()
{
    // A range of 0 to 0 turns the bar into a busy indicator while the voice is checked and
    // installed.
    m_progress->setRange(0, 0);
    setStatus(tr("Checking and installing the voice %1\u2026").arg(m_downloadKey));
    updateButtons();
}

void GetVoicesDialog::onDownloadFinished(const VoiceDownloadResult& result)
{
    // The measured range comes back whatever the outcome, undoing the busy mode of onInstalling.
    m_progress->setRange(0, 1000);
    switch (result.outcome) {
    case VoiceDownloadResult::Outcome::Installed:
        setStatus(tr("The voice \"%1\" is installed.").arg(NeuralVoice::readableName(result.id))
            + (result.note.isEmpty() ? QString() : u' ' + result.note));
        // The state column and the Install button now show the voice as installed; the signal lets
        // the rest of the program know the new voice's id.
        m_model->refreshInstalled();
        emit voiceInstalled(result.id);
        break;
    case VoiceDownloadResult::Outcome::Cancelled:
    case VoiceDownloadResult::Outcome::Interrupted:
    case VoiceDownloadResult::Outcome::Failed:
        // Cancelled, interrupted and failed downloads all just show the download's own message.
        setStatus(result.message);
        break;
    }
    updateButtons();
    m_table->setFocus();
}

void GetVoicesDialog::setStatus(const QString& text)
{
    // Every status, including the fetcher's and the download's messages, goes through
    // DisplayText::clean before it is shown.
    m_status->setText(DisplayText::clean(text));
}

QString GetVoicesDialog::statusText() const
{
    // The label's text, that is, the status as it was cleaned.
    return m_status->text();
}

bool GetVoicesDialog::isDownloading() const
{
    return m_download->isRunning();
}

void GetVoicesDialog::reject()
{
    // During the install phase Escape and Close do nothing. Otherwise any running download and
    // fetch are cancelled before the dialog closes.
    if (m_download->isInstalling())
        return;
    m_download->cancel();
    m_fetcher->cancel();
    QDialog::reject();
}
