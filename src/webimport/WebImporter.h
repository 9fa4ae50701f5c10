#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class Document;
class WebBrowser;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The web import dialog: the user browses in the embedded browser and imports
// the page on show ("Import This Page") or that page and every page it links to
// ("Import All Pages") as chapter text. It opens maximised on the start address
// and runs modally; what it imports goes into the document's library before it
// closes, so callers need not look at the dialog's result.
//
//     WebImporter importer(doc, url, chapter.ch_input_txt, window); // Chapter page
//     WebImporter importer(doc, defaultImportStartPage(), {}, window); // Book page
//     importer.exec();
class WebImporter final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebImporter)

public:
    // `startAddress`: the page to open (empty: a blank browser that goes nowhere).
    // `targetFile`: where "Import This Page" writes the page's text; empty means a
    // file named after a new chapter in the current book's folder.
    WebImporter(Document& doc, const QString& startAddress, const QString& targetFile, QWidget* parent = nullptr);
    ~WebImporter() override;

    // The link tree: emptied down to its top item, and one link added (an address
    // already listed is ignored).
    void resetLinkTree();
    void addLink(const QString& text, const QString& address);

    // Runs when the browser has loaded a page: lists the page's links, and in
    // import-all mode imports it and moves on.
    void collectLinks();
    // Imports the page on show into `fileName` (see importPageIntoLibrary).
    void importPage(QString& fileName);
    // Imports the page on show and then every http or https page it links to,
    // each page once: addresses that differ only in their #fragment are one page.
    void importAllPages();
    void importNextPage();

    WebBrowser* browser() const { return m_browser; }
    QTreeWidget* linkTree() const { return m_linkTree; }
    QComboBox* addressBox() const { return m_addressBox; }
    const QStringList& linkList() const { return m_linkList; }
    int linkCount() const { return m_linkCount; }
    const QStringList& importQueue() const { return m_importQueue; }
    bool importAllMode() const { return m_importAllMode; }
    QString pageTitle() const { return m_pageTitle; }
    // The address in the address box.
    QString address() const;

    // What "Import As Book" does with the page on show: its HTML (UTF-8), its
    // address and its title. The button shows once a handler is set.
    using BookImport = std::function<void(
        WebImporter& importer, const QByteArray& html, const QString& address, const QString& title)>;
    void setBookImport(BookImport handler);
    // Hands the page on show to the handler (a message when there is no page).
    void importAsBook();

    // Closes the dialog; "Import All Pages" goes no further, what it imported stays.
    void done(int result) override;

private:
    void buildControls();
    void loadAddressHistory();
    void navigateToAddress();
    void onAddressChosen(int index);
    void onSearch();
    void onImportThisPage();
    void onTitleChange(const QString& title);
    void onLinkClicked(QTreeWidgetItem* item);

    Document& m_doc;
    QString m_targetFile;
    QString m_importAllFile;
    QString m_currentImportAddress;
    QString m_pageTitle;
    QStringList m_linkList;
    int m_linkCount = 0;
    QStringList m_importQueue;
    bool m_importAllMode = false;
    bool m_closing = false; // the last page of "Import All Pages" is in; the dialog closes shortly
    BookImport m_bookImport;

    QComboBox* m_addressBox = nullptr;
    QPushButton* m_goButton = nullptr;
    QPushButton* m_importBookButton = nullptr;
    QLabel* m_linkCountLabel = nullptr;
    QLabel* m_statusLine = nullptr;
    QTreeWidget* m_linkTree = nullptr;
    QTreeWidgetItem* m_linkRoot = nullptr;
    WebBrowser* m_browser = nullptr;
};
