// Every book format's reader, through the importer as a user's file reaches
// it: the first byte picks the file's ending, the rest is the file.
#include "FuzzSupport.h"

#include "bookimport/BookImporter.h"

#include <QFile>

#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const endings[]
        = {"epub", "html", "xhtml", "pdf", "docx", "odt", "fb2", "md", "mobi", "azw3", "htm", "txt", "kepub"};
    if (size < 1)
        return 0;
    const QString ending = QString::fromLatin1(endings[data[0] % std::size(endings)]);
    const QString path = fuzzFile(QStringLiteral("book.") + ending, fuzzBytes(data + 1, size - 1));
    for (const bool notes : {false, true}) {
        BookImportOptions options;
        options.notes = notes;
        options.captions = notes;
        options.splitLevel = notes ? 2 : 0;
        BookImporter::importFile(path, options);
    }
    QFile::remove(path);
    return 0;
}
