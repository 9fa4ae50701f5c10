#pragma once

#include <QtGlobal>

// A view of the document. Views register with the document and receive its
// update broadcast: a hint (see CommandIds.h) and an index.
class IView
{
public:
    virtual ~IView() = default;

    // `sender` is the view that caused the broadcast, or nullptr when the
    // document itself changed the library.
    virtual void onUpdate(IView* sender, int hint, qintptr index) = 0;

protected:
    IView() = default;
    IView(const IView&) = default;
    IView& operator=(const IView&) = default;
};
