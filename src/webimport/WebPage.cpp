#include "webimport/WebPage.h"

#include <QTimer>
#include <QWebEngineNewWindowRequest>

WebPage::WebPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
    connect(this, &QWebEnginePage::loadStarted, this, &WebPage::onLoadStarted);
    connect(this, &QWebEnginePage::loadFinished, this, &WebPage::onLoadFinished);
    connect(this, &QWebEnginePage::newWindowRequested, this, &WebPage::onNewWindowRequested);
}

void WebPage::onLoadStarted()
{
    m_loading = true;
    m_refusedClientPull = false;
}

void WebPage::onLoadFinished()
{
    m_loading = false;
}

void WebPage::onNewWindowRequested(QWebEngineNewWindowRequest& request)
{
    // A link the user clicked that names another window opens here instead; the
    // page itself can never open one.
    if (!request.isUserInitiated())
        return;
    const QUrl url = request.requestedUrl();
    QTimer::singleShot(0, this, [this, url] { load(url); });
}

QStringList WebPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&)
{
    return {};
}

void WebPage::javaScriptAlert(const QUrl&, const QString&)
{
}

bool WebPage::javaScriptConfirm(const QUrl&, const QString&)
{
    return false;
}

bool WebPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*)
{
    return false;
}

void WebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&)
{
}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // A server's redirect arrives while its load runs; a redirect of the main
    // frame after the page has finished loading is the page pulling in another
    // one on its own (a refresh header or tag), which the import browser refuses.
    if (isMainFrame && type == NavigationTypeRedirect && !m_loading) {
        m_refusedClientPull = true;
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}
