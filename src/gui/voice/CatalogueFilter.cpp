/*
 * Narrows the catalogue table's rows by three values kept as strings. Language code and quality
 * must match exactly when they are set; the search text must occur, in any case, in the voice key,
 * the shown language or the language code. Each setter stores its value and runs the filter again.
 * Sorting reads the model's sort role and ignores case.
 */
#include "gui/voice/CatalogueFilter.h"

#include "gui/voice/CatalogueModel.h"

CatalogueFilter::CatalogueFilter(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(CatalogueModel::kSortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

void CatalogueFilter::setSearchText(const QString& text)
{
    // Trimmed, so a search of spaces alone shows every row.
    m_search = text.trimmed();
    invalidateFilter();
}

void CatalogueFilter::setLanguage(const QString& code)
{
    m_language = code;
    invalidateFilter();
}

void CatalogueFilter::setQuality(const QString& quality)
{
    m_quality = quality;
    invalidateFilter();
}

bool CatalogueFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* model = sourceModel();
    const QModelIndex key = model->index(sourceRow, CatalogueModel::KeyColumn, sourceParent);
    if (!m_language.isEmpty() && key.data(CatalogueModel::kLanguageCodeRole).toString() != m_language)
        return false;
    if (!m_quality.isEmpty() && key.data(CatalogueModel::kQualityRole).toString() != m_quality)
        return false;
    if (m_search.isEmpty())
        return true;
    const QString language = model->index(sourceRow, CatalogueModel::LanguageColumn, sourceParent).data().toString();
    return key.data().toString().contains(m_search, Qt::CaseInsensitive)
        || language.contains(m_search, Qt::CaseInsensitive)
        || key.data(CatalogueModel::kLanguageCodeRole).toString().contains(m_search, Qt::CaseInsensitive);
}
