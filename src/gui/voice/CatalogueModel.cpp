/*
 * Shows a list of catalogue voices as a six-column read-only table and tracks which of them are
 * installed by matching each voice key against the folder names NeuralVoice reports. setVoices
 * replaces the whole list inside a model reset. refreshInstalled reads only the installed set
 * again and reports every cell as changed. data serves the shown text and also extra roles that
 * the filter and sorting read, so sorting the size column compares byte counts, not the formatted
 * text.
 */
#include "gui/voice/CatalogueModel.h"

#include "base/DisplayText.h"
#include "synthesis/NeuralVoice.h"

#include <QLocale>

using namespace Qt::StringLiterals;

CatalogueModel::CatalogueModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void CatalogueModel::setVoices(std::vector<CatalogueVoice> voices)
{
    beginResetModel();
    m_voices = std::move(voices);
    // The installed set is read again with each new list, so the state column matches the disk
    // after a reload.
    const QStringList folders = NeuralVoice::folderNames();
    m_installed = QSet<QString>(folders.begin(), folders.end());
    endResetModel();
}

void CatalogueModel::refreshInstalled()
{
    const QStringList folders = NeuralVoice::folderNames();
    m_installed = QSet<QString>(folders.begin(), folders.end());
    // An empty table has no valid cell range to report. Otherwise one signal covers every row and
    // column, because any row's state may have changed.
    if (!m_voices.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

const CatalogueVoice* CatalogueModel::voiceAt(int row) const
{
    // Any row out of range, including the -1 that the dialog passes when no row is current, gives
    // null.
    return row >= 0 && std::size_t(row) < m_voices.size() ? &m_voices[std::size_t(row)] : nullptr;
}

bool CatalogueModel::isInstalled(int row) const
{
    const CatalogueVoice* voice = voiceAt(row);
    return voice != nullptr && m_installed.contains(voice->key);
}

int CatalogueModel::rowOf(const QString& key) const
{
    // Linear search; if two voices share a key, the first one's row is returned.
    for (std::size_t row = 0; row < m_voices.size(); ++row) {
        if (m_voices[row].key == key)
            return int(row);
    }
    return -1;
}

int CatalogueModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_voices.size());
}

int CatalogueModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString CatalogueModel::languageText(const CatalogueVoice& voice)
{
    // English name first, then the native name, then the bare code. For example English "English"
    // with country "United States" gives "English (United States)"; with no names at all the code
    // is shown and the country is dropped.
    const QString language = voice.languageEnglish.isEmpty() ? voice.languageNative : voice.languageEnglish;
    if (language.isEmpty())
        return voice.languageCode;
    return voice.countryEnglish.isEmpty() ? language : u"%1 (%2)"_s.arg(language, voice.countryEnglish);
}

QVariant CatalogueModel::data(const QModelIndex& index, int role) const
{
    const CatalogueVoice* voice = index.isValid() ? voiceAt(index.row()) : nullptr;
    if (voice == nullptr)
        return {};
    const bool installed = m_installed.contains(voice->key);
    // This switch answers the roles that do not depend on the column. Only the display and sort
    // roles fall through to the per-column switch; every other role gets an empty value.
    switch (role) {
    case kLanguageCodeRole:
        return voice->languageCode;
    case kQualityRole:
        return voice->quality;
    case kInstalledRole:
        return installed;
    case Qt::TextAlignmentRole:
        // Figures line up on their last digit.
        return index.column() == SizeColumn || index.column() == SpeakersColumn
            ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
            : QVariant();
    case Qt::ToolTipRole:
        return tr("%1, %2 (%3)").arg(voice->key, languageText(*voice), voice->languageCode);
    case Qt::DisplayRole:
    case kSortRole:
        break;
    default:
        return {};
    }
    switch (index.column()) {
    case KeyColumn:
        return voice->key;
    case LanguageColumn:
        return languageText(*voice);
    case QualityColumn:
        return voice->quality;
    case SpeakersColumn:
        return voice->speakers;
    case SizeColumn:
        // Raw bytes for sorting, so 900 KB sorts below 2 MB. The shown text has one decimal in
        // traditional 1024-based units.
        if (role == kSortRole)
            return voice->totalBytes();
        return QLocale().formattedDataSize(voice->totalBytes(), 1, QLocale::DataSizeTraditionalFormat);
    case StateColumn:
        // Empty unless the voice is installed, so only installed rows show a word in this column.
        return installed ? tr("Installed") : QString();
    default:
        return {};
    }
}

QVariant CatalogueModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles get the base class's answer.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case KeyColumn:
        return tr("Voice");
    case LanguageColumn:
        return tr("Language");
    case QualityColumn:
        return tr("Quality");
    case SpeakersColumn:
        return tr("Speakers");
    case SizeColumn:
        return tr("Size");
    case StateColumn:
        return tr("Installed");
    default:
        return {};
    }
}
