#pragma once

#include "bookimport/PdfPageText.h"

#include <QByteArray>

#include <memory>
#include <optional>
#include <vector>

typedef struct _PopplerDocument PopplerDocument;
namespace poppler {
class document;
}

// A PDF's text layer, a page at a time, through poppler's GLib interface: its
// characters with their boxes and fonts, made into the words poppler found.
// Poppler's C++ interface copies the document's object table and scans the
// page's fonts anew for every page, which made a long book several times
// slower to read than pdftotext; this reads each page's text once. A page
// whose characters do not match their boxes (right-to-left text, which the
// GLib interface reorders for display) is read through the C++ interface.
//
// One object is not to be shared between threads; separate ones (each with
// its own document) are independent.
class PdfTextLayer final
{
public:
    // `bytes` are shared, not copied.
    explicit PdfTextLayer(const QByteArray& bytes);
    ~PdfTextLayer();
    PdfTextLayer(const PdfTextLayer&) = delete;
    PdfTextLayer& operator=(const PdfTextLayer&) = delete;

    bool isOpen() const { return m_document != nullptr; }
    int pageCount() const;

    // The words of page `index` in poppler's reading order (columns one after
    // the other), turned ones left out; the page's size and its counts of
    // characters go into `page`. Nothing when the page cannot be read.
    std::optional<std::vector<PdfWord>> words(int index, PdfPage& page) const;

private:
    QByteArray m_bytes;
    PopplerDocument* m_document = nullptr;
    mutable std::unique_ptr<poppler::document> m_cppDocument; // opened for the first page that needs it
};
