#pragma once

#include "library/Library.h"
#include "library/LibraryTreeSink.h"

#include <QFile>
#include <QString>

#include <vector>

// A tree that records what the reader does to it. Item handles are the
// 1-based positions in `items`.
class RecordingTreeSink final : public LibraryTreeSink
{
public:
    struct Node
    {
        QString text;
        int image = 0;
        Item parent = kTopLevel;
        qintptr data = 0;
    };

    Item insertItem(const QString& text, int image, Item parent) override
    {
        items.push_back(Node {text, image, parent, 0});
        return Item(items.size());
    }
    void setItemData(Item item, qintptr data) override { items.at(item - 1).data = data; }
    void selectItem(Item item) override { selected.push_back(item); }
    void ensureVisible(Item item) override { visible.push_back(item); }

    const Node& at(Item item) const { return items.at(item - 1); }

    // The handle of the first item with `text`, or 0.
    Item find(const QString& text) const
    {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].text == text)
                return Item(i + 1);
        }
        return kTopLevel;
    }

    std::vector<Node> items;
    std::vector<Item> selected;
    std::vector<Item> visible;
};

inline QByteArray readTestFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline QByteArray readFixture(const char* name)
{
    return readTestFile(QStringLiteral(QUILL_TEST_DATA_DIR "/") + QLatin1String(name));
}

inline bool writeTestFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline Chapter makeChapter(const QString& title)
{
    Chapter chapter;
    chapter.ch_title = title;
    return chapter;
}

// A library of `books` books with `chapters` chapters each, every field set.
inline Library makeLibrary(int books, int chapters)
{
    Library library;
    for (int b = 0; b < books; ++b) {
        Book book {QStringLiteral("Book %1").arg(b), QStringLiteral("Author %1").arg(b),
            QStringLiteral("/books/folder %1").arg(b), QStringLiteral("Book %1_Chapter_").arg(b), {}};
        for (int c = 0; c < chapters; ++c) {
            Chapter chapter;
            int n = 0;
            for (const Chapter::Field& field : Chapter::fields())
                chapter.*field.member
                    = QStringLiteral("%1 %2.%3.%4").arg(QLatin1String(field.key)).arg(b).arg(c).arg(n++);
            book.chapters.push_back(chapter);
        }
        library.books.push_back(book);
    }
    return library;
}
