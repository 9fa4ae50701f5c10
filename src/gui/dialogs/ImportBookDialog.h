#pragma once

#include "bookimport/BookReadJob.h"
#include "bookimport/ImportedBook.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <vector>

class Document;
class WebImporter;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Import Book…": shows what a book file (or a page of the import browser)
// holds before it becomes a new book of the library. The title and author can
// be changed, the sections are listed with their word counts and ticked when
// they are worth hearing (not title pages, contents, or the header and
// licence of the free e-text library's books), an EPUB can be split more
// finely along its table of contents, and picture captions and each chapter's
// notes can be read (the book is read again for any of these). "Import" adds the ticked sections as
// the chapters of a new book at the end of the library, which becomes the
// current book. The book is read on a worker thread; a book that cannot be
// read is refused with the importer's own message and nothing changes.
class ImportBookDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportBookDialog)

public:
    // Deepest level of the table of contents the book can be split at.
    static constexpr int kDeepestLevel = 6;

    ImportBookDialog(Document& document, QWidget* parent = nullptr);
    ~ImportBookDialog() override;

    // Asks for a book file, then opens a dialog (deleted when closed) that
    // reads it. The file chooser comes up from the event loop, not inside the
    // command that asked for it.
    static void chooseAndOpen(Document& document, QWidget* parent);

    // Gives the import browser its "Import As Book" button, which opens this
    // dialog on the page it shows.
    static void offerFromBrowser(Document& document, WebImporter& importer);

    // Opens a dialog (deleted when closed) on the page the import browser
    // shows, and closes the browser once the page is imported.
    static void openForPage(Document& document, WebImporter& importer, const QByteArray& html, const QString& address,
        const QString& title);

    // Starts reading a book file or a page (its HTML as UTF-8); the preview
    // fills in when the worker is done.
    void readFile(const QString& path);
    void readPage(const QByteArray& html, const QString& address, const QString& title);

    // Adds the ticked sections as a new book and closes the dialog.
    void importBook();

    // True while a book is being read.
    bool isReading() const { return !m_job.isNull(); }
    // The book as last read (empty before).
    const ImportedBook& book() const { return m_book; }
    // The ticks of the section list, in order.
    std::vector<bool> selection() const;

    QLineEdit* titleEdit() const { return m_title; }
    QLineEdit* authorEdit() const { return m_author; }
    QComboBox* levelBox() const { return m_level; }
    QCheckBox* captionsBox() const { return m_captions; }
    QCheckBox* notesBox() const { return m_notes; }
    QTreeWidget* sectionList() const { return m_sections; }
    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* importButton() const { return m_import; }
    QLabel* summaryLabel() const { return m_summary; }

    void reject() override;

private:
    enum class Phase { Reading, Preview, Importing };

    void buildControls();
    void startReading();
    void onRead(const BookImportResult& result);
    void showBook();
    void onLevelChosen(int index);
    void onCaptionsToggled(bool on);
    void onNotesToggled(bool on);
    void onSectionChanged(QTreeWidgetItem* item, int column);
    void updateSummary();
    void setPhase(Phase phase);

    Document& m_document;
    BookReadRequest m_request;
    QString m_source; // the file's path or the page's address
    QPointer<BookReadJob> m_job;
    ImportedBook m_book;
    bool m_hasBook = false;
    int m_readLevel = 0; // the level m_book was read at
    bool m_readCaptions = false; // whether m_book was read with captions
    bool m_readNotes = false; // whether m_book was read with the notes
    Phase m_phase = Phase::Reading;

    QLabel* m_sourceLabel = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_author = nullptr;
    QComboBox* m_level = nullptr;
    QCheckBox* m_captions = nullptr;
    QCheckBox* m_notes = nullptr;
    QTreeWidget* m_sections = nullptr;
    QLabel* m_summary = nullptr;
    QProgressBar* m_progress = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QPushButton* m_import = nullptr;
};
