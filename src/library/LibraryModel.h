#pragma once

#include <QAbstractItemModel>
#include <QString>

#include <memory>
#include <vector>

struct Book;
class Document;

// The library as an item model: one root item ("Audio Library"), the books
// under it in library order and each book's chapters under the book. It keeps
// its rows in step with the document's change signals, one insertion, removal
// or change at a time; only libraryReset resets it. Positions are never stored
// in the items: a book's row is its position in the library, a chapter's row
// its position in the book. The model holds its own (shared) copies of the
// titles: the document changes a record before it announces the change, and
// until the model has taken the change in, its items must still read as before.
class LibraryModel final : public QAbstractItemModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LibraryModel)

public:
    // What an item stands for; also the number of its picture in the tree.
    enum class Kind { None = 0, Root = 1, Book = 2, Chapter = 3 };
    // The item's Kind, as an int.
    static constexpr int KindRole = Qt::UserRole + 1;

    explicit LibraryModel(const Document& document, QObject* parent = nullptr);
    ~LibraryModel() override;

    // The root item; invalid while the library has not been read.
    QModelIndex rootIndex() const;
    QModelIndex bookIndex(int book) const;
    QModelIndex chapterIndex(int book, int chapter) const;
    // The item of a current position (chapter -1: the book; book -1: none).
    QModelIndex indexOf(int book, int chapter) const;

    static Kind kindOf(const QModelIndex& index);
    // The book position of a book or chapter item, else -1.
    int bookOf(const QModelIndex& index) const;
    // The chapter position of a chapter item, else -1.
    static int chapterOf(const QModelIndex& index);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // A book's row: the chapter items point at it, so they keep their book
    // while books before it come and go.
    struct BookRow
    {
        int row = 0;
        QString title;
        std::vector<QString> chapters;
    };

    void onLibraryReset();
    void onBookAdded(int book);
    void onBookRemoved(int book);
    void onBookChanged(int book);
    void onChapterAdded(int book, int chapter);
    void onChapterRemoved(int book, int chapter);
    void onChapterChanged(int book, int chapter);

    // Rebuilds the rows from the library (inside a model reset).
    void takeLibrary();
    BookRow* bookRow(int book) const;
    static std::unique_ptr<BookRow> makeRow(int row, const Book& book);
    void renumberFrom(std::size_t first);
    QString titleOf(const QModelIndex& index) const;

    const Document& m_document;
    bool m_hasRoot = false;
    std::vector<std::unique_ptr<BookRow>> m_books;
    // The internal pointer of book items (their parent is the root).
    char m_rootTag = 0;
};
