#pragma once

#include "library/BookPageLink.h"

#include <QWidget>
#include <QtGlobal>

#include <functional>

struct Book;
class BatchRunner;
class PageSheet;
class Document;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The "Audio Book" page of the right-hand sheet: the current book's name,
// author, chapter name prefix and folder, and the statistics of its chapters.
// Edits reach the current book when an edit box loses the focus, on Enter
// (the page's confirm) and on "Save Data" (through the document's active Book
// page). Its batch functions work on the whole book.
class BookPage final : public QWidget, public BookPageLink
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookPage)

public:
    explicit BookPage(Document& document, QWidget* parent = nullptr);
    ~BookPage() override;

    // The sheet that holds the page (nullptr while it is not in one).
    void setSheet(PageSheet* sheet) { m_sheet = sheet; }
    PageSheet* sheet() const { return m_sheet; }

    // Enables the controls and fills them from `book`, then emits loaded.
    void loadFromBook(const Book& book);

    // Writes the four edit boxes into the current book and makes this page the
    // document's active Book page. Nothing is saved here.
    void storeToBook() override;

    // Enables or disables the editable controls.
    void enableBookControls(bool enable);
    bool areBookControlsEnabled() const;

    // Refills the statistics list from the current book's chapters.
    void fillStatistics();

    // The page came to the front of the sheet.
    void onSetActive();

    // The page's confirm: stores the book and saves the library (nothing when
    // the book name is empty).
    void confirm();
    void browse();
    // Opens "Import Book…", which adds a new book (so it works with no book current).
    void importBook();
    void batchImportFromWeb();
    void batchCreateAudio();
    // "Create Changed Audio": the chapters whose audio is missing or out of date.
    void createChangedAudio();
    // "Export Audiobook…": asks for the file, creates the changed audio, then
    // joins every chapter into one M4B with chapter marks and tags.
    void exportAudiobook();
    // "Export Read-Along Book…": asks for the file, creates the changed audio
    // (and audio without its word times), then makes an EPUB whose sentences
    // are highlighted while they are heard.
    void exportReadAlongBook();
    void readAllChapters();
    void deleteAllAudioFiles();
    void deleteAllTextFiles();

    // The batch of "Batch Create Audio", "Create Changed Audio" and "Read All
    // Chapters": the buttons start it and return at once.
    BatchRunner& batchRunner() const { return *m_batch; }

    QLineEdit* bookNameEdit() const { return m_bookName; }
    QLineEdit* authorEdit() const { return m_author; }
    QLineEdit* prefixEdit() const { return m_prefix; }
    QLineEdit* folderEdit() const { return m_folder; }
    QTreeWidget* statisticsList() const { return m_statistics; }
    QPushButton* browseButton() const { return m_browse; }
    QPushButton* importBookButton() const { return m_importBook; }
    QPushButton* batchImportButton() const { return m_batchImport; }
    QPushButton* batchCreateButton() const { return m_batchCreate; }
    QPushButton* createChangedButton() const { return m_createChanged; }
    QPushButton* exportAudiobookButton() const { return m_exportAudiobook; }
    QPushButton* exportReadAlongButton() const { return m_exportReadAlong; }
    QPushButton* readAllButton() const { return m_readAll; }
    QPushButton* deleteTextButton() const { return m_deleteText; }
    QPushButton* deleteAudioButton() const { return m_deleteAudio; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The page shows a book's record anew.
    void loaded();

private:
    // CreateReadAlongAudio: the changed audio and audio without its word times.
    enum class BatchJob { CreateAudio, CreateChangedAudio, CreateReadAlongAudio, ReadAloud };
    // Starts the batch; `whenDone` runs once it has ended without being
    // cancelled (at once when there was nothing to do).
    void runBatch(BatchJob job, std::function<void()> whenDone = {});
    bool runBatchStep(BatchJob job, int bookIndex, int index);
    void onBatchFinished(bool cancelled);
    // Joins the chapters' audio into the audiobook `file`.
    void exportBookTo(const QString& file);
    // Makes the read-along book `file` of the chapters' text and audio.
    void exportReadAlongTo(const QString& file);
    // Runs `Exporter` on `params` in an export dialog named `objectName` and
    // tells the user how it ended: `created` when it exported.
    template <typename Exporter, typename Params>
    void runExport(Params params, const QString& caption, const QString& objectName, const QString& created);
    // Asks where to export the current book; none when the user cancelled.
    std::optional<QString> askExportFile(const QString& title, const QString& filter, const QString& suffix);
    void buildControls();

    Document& m_document;
    PageSheet* m_sheet = nullptr;
    BatchRunner* m_batch = nullptr;
    std::function<void()> m_afterBatch;
    QLineEdit* m_bookName = nullptr;
    QLineEdit* m_author = nullptr;
    QLineEdit* m_prefix = nullptr;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_importBook = nullptr;
    QPushButton* m_batchImport = nullptr;
    QPushButton* m_batchCreate = nullptr;
    QPushButton* m_createChanged = nullptr;
    QPushButton* m_exportAudiobook = nullptr;
    QPushButton* m_exportReadAlong = nullptr;
    QPushButton* m_readAll = nullptr;
    QPushButton* m_deleteText = nullptr;
    QPushButton* m_deleteAudio = nullptr;
    QTreeWidget* m_statistics = nullptr;
};
