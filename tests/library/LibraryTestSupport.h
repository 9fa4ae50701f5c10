/*
 * File helpers for the library tests. readTestFile returns an empty array when the file cannot be
 * opened, so a missing file reads like an empty one. writeTestFile succeeds only if every byte was
 * written. makeLibrary builds libraries whose chapters have every field set to a text unique to
 * that field.
 */
#pragma once

#include "library/Library.h"

#include <QFile>
#include <QString>

inline QByteArray readTestFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline QByteArray readFixture(const char* name)
{
    // QUILL_TEST_DATA_DIR must be a string literal, since it is joined to "/" at compile time.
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
            // n counts the fields from 0 within each chapter, so a field of book 1, chapter 2, at
            // position 3 in the field list reads as its key followed by " 1.2.3".
            for (const Chapter::Field& field : Chapter::fields())
                chapter.*field.member
                    = QStringLiteral("%1 %2.%3.%4").arg(QLatin1String(field.key)).arg(b).arg(c).arg(n++);
            book.chapters.push_back(chapter);
        }
        library.books.push_back(book);
    }
    return library;
}
