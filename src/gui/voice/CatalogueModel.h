#pragma once

#include "voicecatalogue/CatalogueVoice.h"

#include <QAbstractTableModel>
#include <QSet>

#include <vector>

// The voices of a catalogue as a table: voice, language, quality, speakers,
// size, and whether it is installed. Sorting by size sorts by bytes.
class CatalogueModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CatalogueModel)

public:
    enum Column { KeyColumn, LanguageColumn, QualityColumn, SpeakersColumn, SizeColumn, StateColumn, ColumnCount };
    // The value a filter or sort uses: language code, quality, bytes, installed.
    static constexpr int kSortRole = Qt::UserRole + 1;
    static constexpr int kLanguageCodeRole = Qt::UserRole + 2;
    static constexpr int kQualityRole = Qt::UserRole + 3;
    static constexpr int kInstalledRole = Qt::UserRole + 4;

    explicit CatalogueModel(QObject* parent = nullptr);

    void setVoices(std::vector<CatalogueVoice> voices);
    // Reads again which voices are installed.
    void refreshInstalled();
    const CatalogueVoice* voiceAt(int row) const;
    bool isInstalled(int row) const;
    int rowOf(const QString& key) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // "English (United States)" from the catalogue's names, else the code.
    static QString languageText(const CatalogueVoice& voice);

private:
    std::vector<CatalogueVoice> m_voices;
    QSet<QString> m_installed;
};
