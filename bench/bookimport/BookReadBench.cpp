// Reads a book file as import-book does, without writing chapter files or the
// library: the reading alone, for pdf_import.sh to show beside the whole
// import. Usage: bench_book_read FILE; prints the sections and their words.

#include "bookimport/BookImporter.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_book_read FILE\n");
        return 2;
    }
    const BookImportResult result = BookImporter::importFile(QString::fromLocal8Bit(argv[1]));
    if (!result.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(result.error));
        return 1;
    }
    int words = 0;
    for (const BookSection& section : result.book.sections)
        words += section.wordCount;
    std::printf("%zu sections, %d words\n", result.book.sections.size(), words);
    return 0;
}
