#pragma once

#include <QtGlobal>

// A view of the document. Views register with the document and receive its
// update broadcast: a hint (see CommandIds.h) and an index.
class DocumentView
{
public:
    virtual ~DocumentView() = default;

    // `sender` is the view that caused the broadcast, or nullptr when the
    // document itself changed the library.
    virtual void onUpdate(DocumentView* sender, int hint, qintptr index) = 0;

protected:
    DocumentView() = default;
    DocumentView(const DocumentView&) = default;
    DocumentView& operator=(const DocumentView&) = default;
};
