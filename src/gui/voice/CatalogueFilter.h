#pragma once

#include <QSortFilterProxyModel>
#include <QString>

// Which catalogue voices the list shows: those whose key or language holds
// the search text (any case), of the chosen language code and quality.
class CatalogueFilter final : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CatalogueFilter)

public:
    explicit CatalogueFilter(QObject* parent = nullptr);

    void setSearchText(const QString& text);
    // Empty: every language, every quality.
    void setLanguage(const QString& code);
    void setQuality(const QString& quality);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_search;
    QString m_language;
    QString m_quality;
};
