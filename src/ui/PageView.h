#pragma once

#include "library/DocumentView.h"

#include <QWidget>
#include <QtGlobal>

class PageSheet;
class Document;

// The right-hand pane of the main window: hosts the page sheet and turns the
// document's broadcasts into page changes (a book shows the Book page alone, a
// chapter shows both pages with the Chapter page in front).
class PageView final : public QWidget, public DocumentView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageView)

public:
    // The gap left between the sheet and the view's right and bottom edges.
    static constexpr int kSheetMargin = 20;

    // Makes the sheet with its Book page and registers with `document`.
    explicit PageView(Document& document, QWidget* parent = nullptr);
    ~PageView() override;

    // The first update once the views exist: nothing is selected yet.
    void onInitialUpdate();

    // DocumentView
    void onUpdate(DocumentView* sender, int hint, qintptr index) override;

    PageSheet* sheet() const { return m_sheet; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Document& m_document;
    PageSheet* m_sheet = nullptr;
};
