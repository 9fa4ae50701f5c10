#pragma once

#include <QWidget>
#include <QtGlobal>

class PageSheet;
class Document;

// The right-hand pane of the main window: hosts the page sheet and has it
// follow the document: a current book shows the Book page alone, a current
// chapter both pages with the Chapter page in front, nothing the Book page
// greyed. A saved current record (the document's change signals) is shown
// anew, as is the Book page of a current book that gained or lost a chapter.
class PageView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageView)

public:
    // The gap left between the sheet and the view's right and bottom edges.
    static constexpr int kSheetMargin = 20;

    // Makes the sheet with its Book page and follows `document`.
    explicit PageView(Document& document, QWidget* parent = nullptr);
    ~PageView() override;

    // The first update once the views exist: shows what is current (at start, nothing).
    void onInitialUpdate();

    PageSheet* sheet() const { return m_sheet; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onBookChanged(int book);
    void onChapterChanged(int book, int chapter);
    // A chapter of `book` came or went.
    void onChaptersChanged(int book);

    Document& m_document;
    PageSheet* m_sheet = nullptr;
};
