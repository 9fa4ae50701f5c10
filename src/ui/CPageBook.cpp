#include "ui/CPageBook.h"

#include "library/CBook.h"
#include "library/CVelmoro_KELDoc.h"
#include "ui/CRightSheet.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

using namespace Qt::StringLiterals;

namespace {

struct StatisticsColumn
{
    const char* header;
    int width;
    QString CChapter::*field;
};

// The statistics list shows these chapter texts exactly as stored.
const std::array<StatisticsColumn, 8> kStatisticsColumns {{
    {"ChapterName", 120, &CChapter::ch_title},
    {"TextSize", 80, &CChapter::ch_stat_sz_txt},
    {"WaveSize", 80, &CChapter::ch_stat_sz_wav},
    {"MP3Size", 80, &CChapter::ch_stat_sz_mp3},
    {"Wav Created", 120, &CChapter::ch_stat_time_wav},
    {"Wav Time Taken", 120, &CChapter::ch_stat_ttc_wav},
    {"MP3 Created", 120, &CChapter::ch_stat_time_mp3},
    {"MP3 Time Taken", 120, &CChapter::ch_stat_ttc_mp3},
}};

QLineEdit* AddLabelledEdit(QGridLayout* grid, int row, const QString& label, const QString& objectName)
{
    auto* caption = new QLabel(label);
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setAccessibleName(QString(label).remove(u'&'));
    caption->setBuddy(edit);
    grid->addWidget(caption, row * 2, 0);
    grid->addWidget(edit, row * 2 + 1, 0);
    return edit;
}

} // namespace

CPageBook::CPageBook(CVelmoro_KELDoc& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
{
    setObjectName(u"PageBook"_s);
    setAccessibleName(u"Audio Book"_s);
    CRightSheet::ApplyDialogColours(this);

    auto* properties = new QGroupBox(u"Book Properties"_s);
    auto* grid = new QGridLayout(properties);
    m_bookName = AddLabelledEdit(grid, 0, u"Book &Name"_s, u"BookName"_s);
    m_author = AddLabelledEdit(grid, 1, u"Book &Author"_s, u"BookAuthor"_s);
    m_prefix = AddLabelledEdit(grid, 2, u"Chapter Name &Prefix"_s, u"ChapterNamePrefix"_s);
    m_folder = AddLabelledEdit(grid, 3, u"&Folder where text and Audio Files will be stored."_s, u"BookFolder"_s);
    m_folder->setAccessibleName(u"Folder for text and audio files"_s);
    properties->setMaximumWidth(520);

    auto* statisticsLabel = new QLabel(u"Book &Statistics"_s);
    m_statistics = new QTreeWidget;
    m_statistics->setObjectName(u"BookStatistics"_s);
    m_statistics->setAccessibleName(u"Book Statistics"_s);
    m_statistics->setRootIsDecorated(false);
    m_statistics->setUniformRowHeights(true);
    m_statistics->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_statistics->setSelectionMode(QAbstractItemView::SingleSelection);
    m_statistics->setAllColumnsShowFocus(true);
    m_statistics->setColumnCount(int(kStatisticsColumns.size()));
    QStringList headers;
    for (const StatisticsColumn& column : kStatisticsColumns)
        headers.append(QString::fromLatin1(column.header));
    m_statistics->setHeaderLabels(headers);
    for (int column = 0; column < int(kStatisticsColumns.size()); ++column)
        m_statistics->setColumnWidth(column, kStatisticsColumns[std::size_t(column)].width);
    m_statistics->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    statisticsLabel->setBuddy(m_statistics);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(properties, 0, Qt::AlignLeft);
    layout->addWidget(statisticsLabel);
    layout->addWidget(m_statistics, 1);

    for (QLineEdit* edit : {m_bookName, m_author, m_prefix, m_folder})
        connect(edit, &QLineEdit::editingFinished, this, &CPageBook::StoreToBook);

    EnableBookControls(false);
}

CPageBook::~CPageBook()
{
    if (m_document.ActiveBookPage() == this)
        m_document.SetActiveBookPage(nullptr);
}

void CPageBook::LoadFromBook(const CBook& book)
{
    EnableBookControls(true);
    const QSignalBlocker nameBlocker(m_bookName);
    const QSignalBlocker authorBlocker(m_author);
    const QSignalBlocker prefixBlocker(m_prefix);
    const QSignalBlocker folderBlocker(m_folder);
    m_author->setText(book.bk_author);
    m_bookName->setText(book.bk_title);
    m_folder->setText(book.bk_dir);
    m_prefix->setText(book.chNamePrefix);
    FillStatistics();
}

void CPageBook::StoreToBook()
{
    m_document.SetActiveBookPage(this);
    CBook* book = m_document.CurrentBook();
    if (!book)
        return;
    book->bk_title = m_bookName->text();
    book->bk_author = m_author->text();
    book->chNamePrefix = m_prefix->text();
    book->bk_dir = m_folder->text();
}

void CPageBook::EnableBookControls(bool enable)
{
    for (QLineEdit* edit : {m_bookName, m_author, m_prefix, m_folder})
        edit->setEnabled(enable);
}

bool CPageBook::AreBookControlsEnabled() const
{
    return m_bookName->isEnabled();
}

void CPageBook::FillStatistics()
{
    m_statistics->clear();
    const CBook* book = m_document.CurrentBook();
    if (!book)
        return;
    QList<QTreeWidgetItem*> rows;
    for (const CChapter& chapter : book->chapters) {
        auto* row = new QTreeWidgetItem;
        for (int column = 0; column < int(kStatisticsColumns.size()); ++column)
            row->setText(column, chapter.*(kStatisticsColumns[std::size_t(column)].field));
        rows.append(row);
    }
    m_statistics->addTopLevelItems(rows);
}

void CPageBook::OnSetActive()
{
    FillStatistics();
}
