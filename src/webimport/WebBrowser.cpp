/*
 * Hosts a web view on an off-the-record profile with page scripts off. After each finished load,
 * or each address change outside a load, it runs kSnapshotScript in the application world and
 * keeps the result as a PageDocument. m_generation ties each asynchronous script result to the
 * moment it was asked for: load starts and same-document moves bump it, and onSnapshot drops
 * results from an older generation. documentComplete comes only after m_document and m_lastLoadOk
 * are updated.
 */
#include "webimport/WebBrowser.h"

#include "webimport/WebPage.h"

#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace {

// Reads the document in the program's own script world. Only anchors carry
// their text and address and only frames their source and name, so a big page
// costs one short entry per element. A frame's source is taken as written.
constexpr char16_t kSnapshotScript[] = uR"js(
(function () {
  var type = String(document.contentType || '');
  var isHtml = type === 'text/html' || type === 'application/xhtml+xml' || type.indexOf('text/') === 0;
  if (!isHtml)
    return { isHtml: false };
  var all = document.getElementsByTagName('*');
  var elements = [];
  for (var i = 0; i < all.length; ++i) {
    var e = all[i];
    var tag = String(e.tagName).toLowerCase();
    if (tag === 'a')
      elements.push([tag, String(e.innerText || ''), typeof e.href === 'string' ? e.href : '']);
    else if (tag === 'frame')
      elements.push([tag, String(e.getAttribute('src') || ''), String(e.getAttribute('name') || '')]);
    else
      elements.push([tag]);
  }
  var body = document.body ? String(document.body.outerText || '') : null;
  return { isHtml: true, all: elements, body: body };
})()
)js";

// Each script entry is an array [tag] or [tag, field, field]. A missing index gives an empty
// QVariant through value(), so a short entry yields empty strings instead of failing.
PageDocument documentFromScript(const QVariantMap& map)
{
    PageDocument document;
    document.isHtml = map.value(u"isHtml"_s).toBool();
    // A non-HTML document keeps an empty element list and no body text.
    if (!document.isHtml)
        return document;
    const QVariantList elements = map.value(u"all"_s).toList();
    document.all.reserve(elements.size());
    for (const QVariant& entry : elements) {
        const QVariantList fields = entry.toList();
        PageElement element;
        element.tagName = fields.value(0).toString();
        if (element.tagName == u"a"_s) {
            element.innerText = fields.value(1).toString();
            element.href = fields.value(2).toString();
        } else if (element.tagName == u"frame"_s) {
            element.src = fields.value(1).toString();
            element.name = fields.value(2).toString();
        }
        document.all.append(element);
    }
    const QVariant body = map.value(u"body"_s);
    // The script sends null when there is no body, which leaves bodyOuterText unset.
    if (body.isValid() && !body.isNull())
        document.bodyOuterText = body.toString();
    return document;
}

} // namespace

WebBrowser::WebBrowser(QWidget* parent)
    : QWidget(parent)
    , m_profile(new QWebEngineProfile(this)) // no storage name: off the record, nothing on disk
{
    // No HTTP cache and only session cookies, so nothing a page sends outlasts the profile.
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);

    // The page is built on m_profile so that it inherits the profile's cache and cookie rules.
    m_page = new WebPage(m_profile, this);
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    // Page scripts are off; the snapshot is read by the program's own script in the application
    // world.
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    settings->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    settings->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);

    m_view = new QWebEngineView(this);
    m_view->setPage(m_page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    connect(m_page, &QWebEnginePage::titleChanged, this, &WebBrowser::titleChange);
    connect(m_page, &QWebEnginePage::linkHovered, this, &WebBrowser::statusTextChange);
    connect(m_page, &QWebEnginePage::loadStarted, this, &WebBrowser::onLoadStarted);
    connect(m_page, &QWebEnginePage::loadFinished, this, &WebBrowser::onLoadFinished);
    connect(m_page, &QWebEnginePage::urlChanged, this, &WebBrowser::onUrlChanged);
}

WebBrowser::~WebBrowser()
{
    // The page must go before its profile, and the view before the page.
    delete m_view;
    // Both are children of this widget, and QObject would delete its children in the order they
    // were added, which puts m_profile, created first, before them.
    delete m_page;
}

void WebBrowser::navigate(const QString& url)
{
    // Blank input loads nothing. fromUserInput accepts addresses typed without a scheme, such as
    // "example.com".
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty())
        return;
    m_page->load(QUrl::fromUserInput(trimmed));
}

void WebBrowser::goBack()
{
    m_page->triggerAction(QWebEnginePage::Back);
}

void WebBrowser::goForward()
{
    m_page->triggerAction(QWebEnginePage::Forward);
}

void WebBrowser::stop()
{
    m_page->triggerAction(QWebEnginePage::Stop);
}

void WebBrowser::refresh()
{
    m_page->triggerAction(QWebEnginePage::ReloadAndBypassCache);
}

QString WebBrowser::locationUrl() const
{
    return m_page->url().toString();
}

void WebBrowser::pageSource(const std::function<void(const QString& html)>& receive)
{
    // The HTML arrives later, on the event loop. The guard skips `receive` if the browser was
    // destroyed meanwhile.
    const QPointer<WebBrowser> self(this);
    m_page->toHtml([self, receive](const QString& html) {
        if (!self.isNull())
            receive(html);
    });
}

QString WebBrowser::pageTitle() const
{
    return m_page->title();
}

bool WebBrowser::refusedClientPull() const
{
    return m_page->refusedClientPull();
}

void WebBrowser::onLoadStarted()
{
    m_loading = true;
    // Bumped so that a snapshot still pending from the previous page is dropped when it arrives.
    ++m_generation;
    Q_EMIT statusTextChange(tr("Opening page %1 ...").arg(m_page->requestedUrl().toString()));
}

void WebBrowser::onLoadFinished(bool ok)
{
    m_loading = false;
    takeSnapshot(ok);
}

void WebBrowser::onUrlChanged(const QUrl& url)
{
    // Outside a load the address changes only by a move within the same document
    // (a link to an anchor of the page on show): no load starts or finishes for
    // it, but the page counts as complete again at its new address.
    if (m_loading || url.isEmpty())
        return;
    // Bumped for the same reason as at a load start: an older snapshot still pending must not
    // overwrite this one.
    ++m_generation;
    takeSnapshot(true);
}

void WebBrowser::takeSnapshot(bool ok)
{
    // Captured by value at request time and compared in onSnapshot against the value then current.
    const quint64 generation = m_generation;
    QPointer<WebBrowser> self(this);
    m_page->runJavaScript(QString::fromUtf16(kSnapshotScript), QWebEngineScript::ApplicationWorld,
        [self, generation, ok](const QVariant& result) {
            // The guard keeps a result that arrives after the browser is gone from reaching a
            // destroyed object.
            if (self)
                self->onSnapshot(generation, ok, result);
        });
}

void WebBrowser::onSnapshot(quint64 generation, bool ok, const QVariant& result)
{
    if (generation != m_generation)
        return; // another load began meanwhile; its own snapshot follows
    // Anything but a map, for example when the script could not run, clears the snapshot, so an
    // import then finds no page.
    if (result.typeId() == QMetaType::QVariantMap)
        m_document = documentFromScript(result.toMap());
    else
        m_document.reset();
    // For a move within the same document this is always true, since takeSnapshot is called with
    // true there.
    m_lastLoadOk = ok;
    Q_EMIT statusTextChange(ok ? tr("Done") : tr("The page could not be loaded completely"));
    // Emitted for every snapshot accepted, also after a failed load, so listeners must check
    // m_lastLoadOk and m_document themselves.
    Q_EMIT documentComplete();
}
