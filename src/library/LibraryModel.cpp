/*
 * Mirrors the document's library as a three-level item model and keeps it in step with the
 * document's change signals. Each book is held in a heap-allocated BookRow with its title and its
 * chapter titles. The root index carries a null internal pointer, book indices carry the address
 * of m_rootTag, and chapter indices carry their book's BookRow, so kindOf tells the three apart
 * from the pointer alone. Each change handler first checks that the announced change fits the rows
 * it holds, and otherwise falls back to a full reset through onLibraryReset.
 */
#include "library/LibraryModel.h"

#include "library/Document.h"

LibraryModel::LibraryModel(const Document& document, QObject* parent)
    : QAbstractItemModel(parent)
    , m_document(document)
{
    // The rows are built from the library as it stands now; later changes arrive only through the
    // signals connected below.
    takeLibrary();
    connect(&document, &Document::libraryReset, this, &LibraryModel::onLibraryReset);
    connect(&document, &Document::bookAdded, this, &LibraryModel::onBookAdded);
    connect(&document, &Document::bookRemoved, this, &LibraryModel::onBookRemoved);
    connect(&document, &Document::bookChanged, this, &LibraryModel::onBookChanged);
    connect(&document, &Document::chapterAdded, this, &LibraryModel::onChapterAdded);
    connect(&document, &Document::chapterRemoved, this, &LibraryModel::onChapterRemoved);
    connect(&document, &Document::chapterChanged, this, &LibraryModel::onChapterChanged);
}

LibraryModel::~LibraryModel() = default;

// ---------------------------------------------------------------- positions

QModelIndex LibraryModel::rootIndex() const
{
    // A null internal pointer is what kindOf reads as Root, and row 0 is the only top-level row.
    return m_hasRoot ? createIndex(0, 0, nullptr) : QModelIndex();
}

QModelIndex LibraryModel::bookIndex(int book) const
{
    // All book items share one tag pointer, the address of m_rootTag, which sets them apart from
    // chapter items (a BookRow) and the root (null).
    return bookRow(book) ? createIndex(book, 0, const_cast<char*>(&m_rootTag)) : QModelIndex();
}

QModelIndex LibraryModel::chapterIndex(int book, int chapter) const
{
    BookRow* parent = bookRow(book);
    if (!parent || chapter < 0 || std::size_t(chapter) >= parent->chapters.size())
        return {};
    // The chapter item points at its book's BookRow rather than holding a position, so it still
    // finds its book after books before it are inserted or removed.
    return createIndex(chapter, 0, parent);
}

QModelIndex LibraryModel::indexOf(int book, int chapter) const
{
    return chapter == -1 ? bookIndex(book) : chapterIndex(book, chapter);
}

LibraryModel::Kind LibraryModel::kindOf(const QModelIndex& index)
{
    if (!index.isValid())
        return Kind::None;
    // An index from another model, such as a proxy, cannot be read by its internal pointer, so its
    // kind comes from KindRole, which data() fills with kindOf's value.
    const auto* model = qobject_cast<const LibraryModel*>(index.model());
    if (!model)
        return Kind(index.data(KindRole).toInt());
    if (index.internalPointer() == nullptr)
        return Kind::Root;
    // The pointer is compared with the tag of the index's own model, not of this one.
    return index.internalPointer() == &model->m_rootTag ? Kind::Book : Kind::Chapter;
}

int LibraryModel::bookOf(const QModelIndex& index) const
{
    switch (kindOf(index)) {
    case Kind::Book:
        return index.row();
    case Kind::Chapter:
        // The book's position comes from BookRow::row, which renumberFrom keeps current: after
        // book 0 is removed, a chapter of former book 3 reports 2.
        return static_cast<const BookRow*>(index.internalPointer())->row;
    case Kind::Root:
    case Kind::None:
        break;
    }
    return -1;
}

int LibraryModel::chapterOf(const QModelIndex& index)
{
    return kindOf(index) == Kind::Chapter ? index.row() : -1;
}

LibraryModel::BookRow* LibraryModel::bookRow(int book) const
{
    return book >= 0 && std::size_t(book) < m_books.size() ? m_books[std::size_t(book)].get() : nullptr;
}

// ---------------------------------------------------------------- the item model

QModelIndex LibraryModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    switch (kindOf(parent)) {
    case Kind::None:
        // Under the invalid parent sits only the root at row 0; while m_hasRoot is false,
        // rootIndex is invalid and so nothing is there.
        return row == 0 ? rootIndex() : QModelIndex();
    case Kind::Root:
        return bookIndex(row);
    case Kind::Book:
        return chapterIndex(parent.row(), row);
    case Kind::Chapter:
        break;
    }
    return {};
}

QModelIndex LibraryModel::parent(const QModelIndex& child) const
{
    switch (kindOf(child)) {
    case Kind::Book:
        return rootIndex();
    case Kind::Chapter:
        // A chapter's parent is rebuilt from its BookRow's row and the shared tag, giving the same
        // index bookIndex would.
        return createIndex(static_cast<const BookRow*>(child.internalPointer())->row, 0, const_cast<char*>(&m_rootTag));
    case Kind::Root:
    case Kind::None:
        break;
    }
    return {};
}

int LibraryModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children.
    if (parent.column() > 0)
        return 0;
    switch (kindOf(parent)) {
    case Kind::None:
        return m_hasRoot ? 1 : 0;
    case Kind::Root:
        return int(m_books.size());
    case Kind::Book:
        return int(m_books[std::size_t(parent.row())]->chapters.size());
    case Kind::Chapter:
        break;
    }
    return 0;
}

int LibraryModel::columnCount(const QModelIndex& parent) const
{
    Q_UNUSED(parent)
    return 1;
}

QString LibraryModel::titleOf(const QModelIndex& index) const
{
    switch (kindOf(index)) {
    case Kind::Root:
        // The root's title is a fixed, translated text, not taken from the library.
        return tr("Audio Library");
    case Kind::Book:
        return m_books[std::size_t(index.row())]->title;
    case Kind::Chapter:
        return static_cast<const BookRow*>(index.internalPointer())->chapters[std::size_t(index.row())];
    case Kind::None:
        break;
    }
    return {};
}

QVariant LibraryModel::data(const QModelIndex& index, int role) const
{
    // checkIndex rejects invalid indices and indices of other models before kindOf reads the
    // internal pointer.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return titleOf(index);
    case KindRole:
        return int(kindOf(index));
    default:
        return {};
    }
}

Qt::ItemFlags LibraryModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only chapters are marked childless; a book with no chapters can still gain some.
    if (kindOf(index) == Kind::Chapter)
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

// ---------------------------------------------------------------- the document's changes

void LibraryModel::takeLibrary()
{
    const Library& library = m_document.library();
    // Before the library was read there is nothing to show, not even the root.
    m_hasRoot = m_document.isLibraryLoaded() || !library.books.empty();
    m_books.clear();
    m_books.reserve(library.books.size());
    for (std::size_t book = 0; book < library.books.size(); ++book)
        m_books.push_back(makeRow(int(book), library.books[book]));
}

std::unique_ptr<LibraryModel::BookRow> LibraryModel::makeRow(int row, const Book& book)
{
    auto made = std::make_unique<BookRow>();
    made->row = row;
    made->title = book.bk_title;
    made->chapters.reserve(book.chapters.size());
    for (const Chapter& chapter : book.chapters)
        made->chapters.push_back(chapter.ch_title);
    return made;
}

void LibraryModel::renumberFrom(std::size_t first)
{
    // Gives each row from `first` on its position as its row; an insertion or erase shifts every
    // later entry by one.
    for (std::size_t book = first; book < m_books.size(); ++book)
        m_books[book]->row = int(book);
}

void LibraryModel::onLibraryReset()
{
    // Views discard every index they hold between these two calls, so all BookRows can be rebuilt.
    beginResetModel();
    takeLibrary();
    endResetModel();
}

void LibraryModel::onBookAdded(int book)
{
    const Book* record = m_document.library().bookAt(book);
    // A change the rows cannot follow (the library was changed behind the
    // document's back) shows the library anew instead.
    if (!record || !m_hasRoot || book > int(m_books.size()))
        return onLibraryReset();
    beginInsertRows(rootIndex(), book, book);
    m_books.insert(m_books.begin() + book, makeRow(book, *record));
    // The rows after the new one have moved down: with rows 0..2 and book 1 inserted, the old rows
    // 1 and 2 become 2 and 3.
    renumberFrom(std::size_t(book) + 1);
    endInsertRows();
}

void LibraryModel::onBookRemoved(int book)
{
    if (!bookRow(book))
        return onLibraryReset();
    beginRemoveRows(rootIndex(), book, book);
    m_books.erase(m_books.begin() + book);
    // Renumbering starts at `book` itself, because the book after the removed one has moved into
    // its place.
    renumberFrom(std::size_t(book));
    endRemoveRows();
}

void LibraryModel::onBookChanged(int book)
{
    BookRow* row = bookRow(book);
    const Book* record = m_document.library().bookAt(book);
    // A chapter count that differs from the row's means chapter signals were missed, and only a
    // reset can bring the rows back in line.
    if (!row || !record || record->chapters.size() != row->chapters.size())
        return onLibraryReset();
    // An unchanged title emits nothing.
    if (row->title == record->bk_title)
        return;
    row->title = record->bk_title;
    const QModelIndex item = bookIndex(book);
    emit dataChanged(item, item, {Qt::DisplayRole, Qt::ToolTipRole});
}

void LibraryModel::onChapterAdded(int book, int chapter)
{
    BookRow* row = bookRow(book);
    const Book* record = m_document.library().bookAt(book);
    // `chapter` may equal the row's count (an append), and the record must hold exactly one
    // chapter more: a row of 4 chapters accepts chapters 0 to 4 only when the book now has 5.
    if (!row || !record || chapter < 0 || std::size_t(chapter) > row->chapters.size()
        || record->chapters.size() != row->chapters.size() + 1)
        return onLibraryReset();
    beginInsertRows(bookIndex(book), chapter, chapter);
    // The title is read from the record at the new position, which the document has already filled
    // in.
    row->chapters.insert(row->chapters.begin() + chapter, record->chapters[std::size_t(chapter)].ch_title);
    endInsertRows();
}

void LibraryModel::onChapterRemoved(int book, int chapter)
{
    BookRow* row = bookRow(book);
    // Only the row is checked here, because the record no longer holds the removed chapter.
    if (!row || chapter < 0 || std::size_t(chapter) >= row->chapters.size())
        return onLibraryReset();
    beginRemoveRows(bookIndex(book), chapter, chapter);
    row->chapters.erase(row->chapters.begin() + chapter);
    endRemoveRows();
}

void LibraryModel::onChapterChanged(int book, int chapter)
{
    BookRow* row = bookRow(book);
    const Book* record = m_document.library().bookAt(book);
    if (!row || !record || chapter < 0 || std::size_t(chapter) >= row->chapters.size()
        || record->chapters.size() != row->chapters.size())
        return onLibraryReset();
    const QString& title = record->chapters[std::size_t(chapter)].ch_title;
    // An unchanged title emits nothing.
    if (row->chapters[std::size_t(chapter)] == title)
        return;
    row->chapters[std::size_t(chapter)] = title;
    const QModelIndex item = chapterIndex(book, chapter);
    emit dataChanged(item, item, {Qt::DisplayRole, Qt::ToolTipRole});
}
