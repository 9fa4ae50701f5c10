#pragma once

#include <QWidget>
#include <QtGlobal>

class BookPage;
class ChapterPage;
class Document;
class QSizeGrip;
class QTabWidget;

// The page sheet of the right-hand view: the "Audio Book" page, always there,
// and the "Chapter" page while a chapter is current. Both pages live as long as
// the sheet: a change of what is current takes the Chapter page out of the tabs
// or loads another chapter into it, but never destroys it, so a dialog a page
// command opened (while imports and saves reach the views) always reports back
// to a living page. The sheet also brings the chapters of the current book into
// the Chapter page one by one for the Book page's batch functions, and hands
// the end of each chapter's job to the batch.
class PageSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageSheet)

public:
    explicit PageSheet(Document& document, QWidget* parent = nullptr);
    ~PageSheet() override;

    // Shows the document's current record: a chapter on the Chapter page in
    // front of its book's page, a book on the Book page alone, nothing as the
    // Book page greyed (left showing what it showed).
    void showCurrent();

    // One step of the Book page's batches: makes the chapter at `index` of
    // the current book current, shows it in batch mode and starts its job (job `index` of the book's chapter count).
    // Returns at once; false when no job started. The job's end reaches the
    // Book page's batch.
    bool createAudioForChapter(int index);
    bool readChapterAloud(int index);
    // The Book page's batch is running.
    bool isBatchRunning() const;

    void addBookPage();
    void addChapterPage();
    // Takes the Chapter page out of the tabs (it is kept for the next chapter).
    void removeChapterPage();
    // Disables the Book page's editable controls (nothing is selected).
    void disableBookPageControls();

    // True once a chapter has been shown.
    bool bothPagesShown() const { return m_bothPagesShown; }

    BookPage* pageBook() const { return m_pageBook; }
    // The Chapter page while it is among the tabs, else nullptr.
    ChapterPage* pageChapter() const;
    QTabWidget* tabs() const { return m_tabs; }
    QSizeGrip* sizeGrip() const { return m_sizeGrip; }
    int pageCount() const;
    QWidget* activePage() const;

    // The background and text colours every dialog and page of the program shares.
    static void applyDialogColours(QWidget* widget);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class BatchJob { CreateAudio, ReadAloud };
    bool runBatchStep(int index, BatchJob job);
    void showBook();
    void showChapter(bool batchMode);
    void onCurrentPageChanged(int index);

    Document& m_document;
    QTabWidget* m_tabs = nullptr;
    QSizeGrip* m_sizeGrip = nullptr;
    BookPage* m_pageBook = nullptr;
    ChapterPage* m_pageChapter = nullptr;
    bool m_bothPagesShown = false;
    // True while a batch step makes its chapter current: the step shows it.
    bool m_batchStepStarting = false;
};
