#pragma once

#include "webimport/PageDocument.h"

#include <QString>

#include <optional>

class Document;

// What the browser showed when the user imported it.
struct PageSnapshot
{
    std::optional<PageDocument> document; // none when no page has loaded
    QString title; // the last title the browser reported
    QString address; // the page's address
};

// The text that "Import This Page" could not write.
inline constexpr char kImportFileError[]
    = "Error creating temporary down load file.\n Please free some space and try again";

// Imports one page: writes the body's text into `fileName` and turns the page into
// chapter data. An empty `fileName` becomes a file named after a new chapter in
// the book folder. Without import-all mode and with a current chapter, that
// chapter is rewritten in place (not saved); otherwise import-all mode is switched
// on, a new chapter is appended to the current book (which saves and notifies)
// and `fileName` is emptied. Nothing changes when there is no web page, or when
// the file cannot be written (the user is told). Returns true when the library
// changed.
bool importPageIntoLibrary(Document& doc, const PageSnapshot& page, QString& fileName, bool& importAllMode);

// Writes `text` as UTF-8 with every line ended by CR LF, replacing the file atomically.
bool writePageText(const QString& path, const QString& text);
