#include "webimport/WebImporter.h"

#include "base/Prompt.h"
#include "base/RegularFile.h"
#include "library/Document.h"
#include "library/LibraryDataFile.h"
#include "webimport/PageImport.h"
#include "webimport/PageLinks.h"
#include "webimport/WebBrowser.h"
#include "webimport/WebImportSettings.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int kMaxAddressLength = 32000;
// "Import All Pages" closes the dialog this long after its last page.
constexpr int kCloseDelayMs = 500;

// The page an address names: links that differ only in their #fragment lead
// into the same page, which "Import All Pages" loads and imports once.
QString pageOf(const QString& address)
{
    const QUrl url(address.trimmed());
    return url.isValid() ? url.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded) : address.trimmed();
}

QPushButton* makeButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

WebImporter::WebImporter(Document& doc, const QString& startAddress, const QString& targetFile, QWidget* parent)
    : QDialog(parent)
    , m_doc(doc)
    , m_targetFile(targetFile)
{
    setWindowTitle(u"The Quillomat"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    buildControls();

    // The address box is the one place the address lives; its edit holds at most kMaxAddressLength.
    m_addressBox->setEditText(startAddress);
    loadAddressHistory();
    resetLinkTree();
    setWindowState(windowState() | Qt::WindowMaximized);

    if (!startAddress.isEmpty())
        navigateToAddress();
}

WebImporter::~WebImporter()
{
    // Hiding moves the focus, which can make the address box report a choice,
    // and the browser may still report while it shuts down: both must be quiet
    // before this dialog is taken apart.
    m_addressBox->disconnect(this);
    delete m_browser;
    m_browser = nullptr;
}

void WebImporter::buildControls()
{
    auto* commands = new QGroupBox(this);
    auto* commandGrid = new QGridLayout(commands);
    auto* addressLabel = new QLabel(tr("Address /URL"), commands);
    m_addressBox = new QComboBox(commands);
    m_addressBox->setObjectName(u"addressBox"_s);
    // Without a name of its own a screen reader reads the box by the address in it.
    m_addressBox->setAccessibleName(tr("Address"));
    m_addressBox->setEditable(true);
    m_addressBox->setInsertPolicy(QComboBox::NoInsert);
    m_addressBox->setDuplicatesEnabled(true); // the history keeps duplicates; Enter is the Go button's
    m_addressBox->lineEdit()->setMaxLength(kMaxAddressLength);
    m_addressBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_addressBox->setMinimumContentsLength(40);
    addressLabel->setBuddy(m_addressBox);

    m_goButton = makeButton(u"&Go"_s, u"goButton"_s, commands);
    m_goButton->setDefault(true);
    auto* searchButton = makeButton(tr("Search"), u"searchButton"_s, commands);
    auto* backButton = makeButton(u"<< &Back"_s, u"backButton"_s, commands);
    auto* stopButton = makeButton(u"&Stop !"_s, u"stopButton"_s, commands);
    auto* forwardButton = makeButton(u"&Forward >>"_s, u"forwardButton"_s, commands);
    auto* importPageButton = makeButton(tr("Import This Page"), u"importPageButton"_s, commands);
    auto* importAllButton = makeButton(tr("Import All Pages"), u"importAllButton"_s, commands);
    m_importBookButton = makeButton(tr("Import As Book"), u"importBookButton"_s, commands);
    m_importBookButton->setVisible(false);
    auto* refreshButton = makeButton(tr("Refresh"), u"refreshButton"_s, commands);
    auto* cancelButton = makeButton(tr("Cancel"), u"cancelButton"_s, commands);

    commandGrid->addWidget(addressLabel, 0, 0);
    commandGrid->addWidget(m_addressBox, 0, 1, 1, 5);
    commandGrid->addWidget(m_goButton, 1, 1);
    commandGrid->addWidget(searchButton, 1, 2);
    commandGrid->addWidget(backButton, 1, 3);
    commandGrid->addWidget(stopButton, 1, 4);
    commandGrid->addWidget(forwardButton, 1, 5);
    commandGrid->addWidget(m_importBookButton, 2, 1);
    commandGrid->addWidget(importPageButton, 2, 2);
    commandGrid->addWidget(importAllButton, 2, 3);
    commandGrid->addWidget(refreshButton, 2, 4);
    commandGrid->addWidget(cancelButton, 2, 5);
    commandGrid->setColumnStretch(6, 1);

    auto* pages = new QGroupBox(this);
    auto* pageGrid = new QGridLayout(pages);
    m_linkCountLabel = new QLabel(tr("List of Links in this Page. Click To Go There"), pages);
    m_linkCountLabel->setObjectName(u"linkCountLabel"_s);
    auto* previewLabel = new QLabel(tr("Page Preview"), pages);
    m_statusLine = new QLabel(pages);
    m_statusLine->setObjectName(u"statusLine"_s);
    m_statusLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_statusLine->setTextFormat(Qt::PlainText);

    m_linkTree = new QTreeWidget(pages);
    m_linkTree->setObjectName(u"linkTree"_s);
    m_linkTree->setAccessibleName(tr("Links in this page"));
    m_linkTree->setHeaderHidden(true);
    m_linkTree->setRootIsDecorated(true);
    m_linkTree->setAllColumnsShowFocus(true);
    m_linkTree->setMouseTracking(true);
    m_linkTree->setMinimumWidth(220);
    m_linkTree->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    m_browser = new WebBrowser(pages);
    m_browser->setObjectName(u"browser"_s);
    m_browser->setMinimumSize(320, 240);

    auto* previewHeader = new QHBoxLayout;
    previewHeader->addWidget(previewLabel);
    previewHeader->addWidget(m_statusLine, 1);
    pageGrid->addWidget(m_linkCountLabel, 0, 0);
    pageGrid->addLayout(previewHeader, 0, 1);
    pageGrid->addWidget(m_linkTree, 1, 0);
    pageGrid->addWidget(m_browser, 1, 1);
    pageGrid->setColumnStretch(0, 1);
    pageGrid->setColumnStretch(1, 3);
    pageGrid->setRowStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(commands);
    layout->addWidget(pages, 1);
    resize(996, 652);

    connect(m_goButton, &QPushButton::clicked, this, &WebImporter::navigateToAddress);
    connect(m_addressBox, &QComboBox::activated, this, &WebImporter::onAddressChosen);
    connect(searchButton, &QPushButton::clicked, this, &WebImporter::onSearch);
    connect(backButton, &QPushButton::clicked, m_browser, &WebBrowser::goBack);
    connect(stopButton, &QPushButton::clicked, m_browser, &WebBrowser::stop);
    connect(forwardButton, &QPushButton::clicked, m_browser, &WebBrowser::goForward);
    connect(refreshButton, &QPushButton::clicked, m_browser, &WebBrowser::refresh);
    connect(importPageButton, &QPushButton::clicked, this, &WebImporter::onImportThisPage);
    connect(importAllButton, &QPushButton::clicked, this, &WebImporter::importAllPages);
    connect(m_importBookButton, &QPushButton::clicked, this, &WebImporter::importAsBook);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_linkTree, &QTreeWidget::itemClicked, this, &WebImporter::onLinkClicked);

    connect(m_browser, &WebBrowser::titleChange, this, &WebImporter::onTitleChange);
    connect(m_browser, &WebBrowser::statusTextChange, m_statusLine, &QLabel::setText);
    connect(m_browser, &WebBrowser::documentComplete, this, &WebImporter::collectLinks);
}

void WebImporter::done(int result)
{
    // Once closed, a page still arriving must not carry "Import All Pages" on.
    m_closing = true;
    m_browser->stop();
    QDialog::done(result);
}

void WebImporter::loadAddressHistory()
{
    // Every address a chapter was ever imported from, as the library file keeps them.
    const QString path = m_doc.dataFilePath();
    if (!QFileInfo::exists(path))
        return;
    // Read a block at a time: a large library is never held twice.
    QFile file;
    QString reason;
    std::optional<QStringList> found;
    if (RegularFile::open(file, path, LibraryDataFile::maxFileBytes(), &reason))
        found = LibraryDataFile::collectInputUrls(file);
    if (!found) {
        m_doc.prompt().message(tr("Data File Error: %1").arg(path) + u'\n' + reason, {}, PromptIcon::Warning);
        return;
    }
    QStringList addresses = *found;
    std::stable_sort(addresses.begin(), addresses.end(),
        [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    const QString typed = address();
    const QSignalBlocker blocker(m_addressBox);
    m_addressBox->addItems(addresses);
    m_addressBox->setCurrentIndex(-1);
    m_addressBox->setEditText(typed);
}

QString WebImporter::address() const
{
    return m_addressBox->currentText();
}

void WebImporter::navigateToAddress()
{
    m_browser->navigate(address());
}

void WebImporter::onAddressChosen(int index)
{
    if (index >= 0 && index < m_addressBox->count()) {
        m_addressBox->setCurrentIndex(index);
        m_addressBox->setEditText(m_addressBox->itemText(index));
    }
    navigateToAddress();
}

void WebImporter::onSearch()
{
    m_browser->navigate(searchPageAddress());
}

void WebImporter::onImportThisPage()
{
    importPage(m_targetFile);
    accept();
}

void WebImporter::setBookImport(BookImport handler)
{
    m_bookImport = std::move(handler);
    m_importBookButton->setVisible(bool(m_bookImport));
}

void WebImporter::importAsBook()
{
    if (!m_bookImport || m_importAllMode)
        return;
    const std::optional<PageDocument> document = m_browser->document();
    if (!document || !document->isHtml || !m_browser->lastLoadSucceeded()) {
        m_doc.prompt().message(tr("There is no web page on show to import as a book."), {}, PromptIcon::Warning);
        return;
    }
    const QString address = m_browser->locationUrl();
    const QString title = m_pageTitle.isEmpty() ? address : m_pageTitle;
    // The page's source comes later; one request at a time.
    m_importBookButton->setEnabled(false);
    // The browser, which calls back only while it lives, goes before this dialog.
    m_browser->pageSource([this, address, title](const QString& html) {
        m_importBookButton->setEnabled(true);
        if (isVisible() && !m_closing)
            m_bookImport(*this, html.toUtf8(), address, title);
    });
}

void WebImporter::onTitleChange(const QString& title)
{
    m_pageTitle = title;
    setWindowTitle(title);
}

void WebImporter::onLinkClicked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const int position = item->data(0, Qt::UserRole).toInt();
    if (position >= 0 && position < m_linkList.size() && !m_linkList.at(position).isEmpty())
        m_browser->navigate(m_linkList.at(position));
}

void WebImporter::resetLinkTree()
{
    m_linkTree->clear();
    m_linkList.clear();
    m_linkCount = 0;
    m_linkRoot = new QTreeWidgetItem(m_linkTree, QStringList {tr("Links Available from this page")});
    m_linkRoot->setData(0, Qt::UserRole, 0);
    m_linkRoot->setExpanded(true);
}

void WebImporter::addLink(const QString& text, const QString& address)
{
    if (m_linkList.contains(address))
        return;
    m_linkList.append(address);
    auto* item = new QTreeWidgetItem(m_linkRoot, QStringList {text});
    item->setData(0, Qt::UserRole, m_linkCount);
    item->setToolTip(0, address);
    ++m_linkCount;
}

void WebImporter::collectLinks()
{
    resetLinkTree();
    const QString shown = m_browser->locationUrl();
    m_addressBox->setEditText(shown);

    const std::optional<PageDocument> document = m_browser->document();
    if (document) {
        if (!document->isHtml)
            return; // an image or the like: no links, and "Import All Pages" stops here
        const QList<PageLink> links = extractPageLinks(*document, shown);
        for (const PageLink& link : links)
            addLink(link.text, link.address);
    }
    m_linkCountLabel->setText(u"%1 Links in this Page(Click 2 Go to Link)"_s.arg(m_linkList.size()));
    // The list is read from its top.
    m_linkTree->scrollToItem(m_linkRoot);

    if (m_importAllMode && !m_closing)
        importNextPage();
}

void WebImporter::importPage(QString& fileName)
{
    const PageSnapshot page {m_browser->document(), m_pageTitle, m_browser->locationUrl()};
    importPageIntoLibrary(m_doc, page, fileName, m_importAllMode);
}

void WebImporter::importAllPages()
{
    m_importAllMode = true;
    m_importQueue.clear();
    // The page on show is imported first; a link into it or into a page
    // already queued adds nothing.
    QSet<QString> pages {pageOf(m_browser->locationUrl())};
    for (const QString& address : std::as_const(m_linkList)) {
        // Only web pages are followed: a file, script or data link is never loaded by the import.
        if (!isImportableAddress(address))
            continue;
        const QString page = pageOf(address);
        if (!pages.contains(page)) {
            pages.insert(page);
            m_importQueue.append(page);
        }
    }
    importNextPage();
}

void WebImporter::importNextPage()
{
    m_importAllMode = true;
    // A page that could not be loaded shows the browser's error, which is no chapter text.
    if (m_browser->lastLoadSucceeded())
        importPage(m_importAllFile);

    if (m_importQueue.isEmpty()) {
        m_closing = true;
        QTimer::singleShot(kCloseDelayMs, this, [this] {
            if (!isVisible())
                return; // the user closed it meanwhile
            accept();
        });
        return;
    }
    m_currentImportAddress = m_importQueue.takeFirst();
    m_browser->navigate(m_currentImportAddress);
}
