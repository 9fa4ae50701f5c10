#pragma once

#include "bookimport/ImportedBook.h"

#include <QByteArray>
#include <QCoreApplication>

// Reads a Mobipocket book (MOBI) or a Kindle book (AZW3, KF8) with libmobi,
// which rebuilds its markup parts, package and table of contents; these are
// read as an EPUB holding them would be. A book of one part (the older MOBI
// layout) is split at its contents entries. A book under DRM is refused.
class MobiReader final
{
    Q_DECLARE_TR_FUNCTIONS(MobiReader)

public:
    // True when the bytes begin like a Palm database of a MOBI or AZW3 book.
    static bool looksLikeMobi(const QByteArray& start);
    // True for ".mobi", ".azw3", ".azw", ".prc".
    static bool isMobiName(const QString& suffix);

    static BookImportResult read(const QByteArray& bytes, const BookImportOptions& options);
};
