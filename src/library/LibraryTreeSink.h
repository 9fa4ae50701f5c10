#pragma once

#include <QString>
#include <QtGlobal>

// The library tree as the data file reader sees it: the reader inserts one
// item per book and chapter while it reads and re-selects the current one. The
// tree widget implements this; the reader never depends on widgets.
class LibraryTreeSink
{
public:
    // An opaque handle the sink gives out for each item it inserts.
    using Item = quintptr;
    // The parent handle that means "top level".
    static constexpr Item kTopLevel = 0;

    // The tree's images: the root, a book, a chapter.
    static constexpr int kImageRoot = 1;
    static constexpr int kImageBook = 2;
    static constexpr int kImageChapter = 3;

    virtual ~LibraryTreeSink() = default;

    // Inserts an item as the last child of `parent` and returns its handle.
    virtual Item insertItem(const QString& text, int image, Item parent) = 0;
    virtual void setItemData(Item item, qintptr data) = 0;
    // Selects the item, running the tree's ordinary selection handling.
    virtual void selectItem(Item item) = 0;
    // Expands the item's parents and scrolls so the item can be seen.
    virtual void ensureVisible(Item item) = 0;

protected:
    LibraryTreeSink() = default;
    LibraryTreeSink(const LibraryTreeSink&) = default;
    LibraryTreeSink& operator=(const LibraryTreeSink&) = default;
};

// A sink that builds nothing, for readers that only want the records.
class NullTreeSink final : public LibraryTreeSink
{
public:
    Item insertItem(const QString&, int, Item) override { return ++m_last; }
    void setItemData(Item, qintptr) override { }
    void selectItem(Item) override { }
    void ensureVisible(Item) override { }

private:
    Item m_last = kTopLevel;
};
