#pragma once

#include <QWebEnginePage>
#include <QtGlobal>

class QWebEngineNewWindowRequest;
class QWebEngineProfile;

// The page behind the import browser: it never opens a window or a dialog of its
// own (no pop-ups, no file choosers, no script prompts; a clicked link meant for
// another window opens in this one), and it refuses
// navigations that the page starts on its own once it has loaded (client-pull
// refreshes), while the user's and the program's navigations go through.
class WebPage final : public QWebEnginePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebPage)

public:
    WebPage(QWebEngineProfile* profile, QObject* parent);

    // Whether a refresh that the page started by itself was refused since the last load began.
    bool refusedClientPull() const { return m_refusedClientPull; }

protected:
    QStringList chooseFiles(
        FileSelectionMode mode, const QStringList& oldFiles, const QStringList& acceptedMimeTypes) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(
        const QUrl& securityOrigin, const QString& msg, const QString& defaultValue, QString* result) override;
    void javaScriptConsoleMessage(
        JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber, const QString& sourceID) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    void onLoadStarted();
    void onLoadFinished();
    void onNewWindowRequested(QWebEngineNewWindowRequest& request);

    bool m_loading = false;
    bool m_refusedClientPull = false;
};
