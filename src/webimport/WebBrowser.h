#pragma once

#include "webimport/PageDocument.h"

#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <functional>
#include <optional>

class QUrl;
class QWebEngineProfile;
class QWebEngineView;
class WebPage;

// The embedded web browser of the import dialog. It loads pages with their
// images but never runs a page's scripts or plugins, opens no pop-ups and no
// dialogs, and keeps nothing on disk (an off-the-record profile without a
// cache). When a page has finished loading it reads the page's document with a
// script of its own (in the program's own script world, which runs although page
// scripts are off) and then raises documentComplete; document() returns that
// snapshot.
class WebBrowser final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebBrowser)

public:
    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    // Starts loading `url` (typed addresses such as "example.org" are completed); an empty one is ignored.
    void navigate(const QString& url);
    void goBack();
    void goForward();
    void stop();
    void refresh();

    // The document of the page on show when it last finished loading; none before any page has.
    std::optional<PageDocument> document() const { return m_document; }
    // Address of the page on show.
    QString locationUrl() const;
    // Whether the last load ended with the page loaded (false after an error or Stop).
    bool lastLoadSucceeded() const { return m_lastLoadOk; }

    // Title of the page on show.
    QString pageTitle() const;
    // Hands the HTML of the page on show (its document as loaded, serialised)
    // to `receive`, later; `receive` is not called once the browser is gone.
    void pageSource(const std::function<void(const QString& html)>& receive);
    // Whether the page on show tried to load another one by itself (a refresh) and was refused.
    bool refusedClientPull() const;

    QWebEngineView* view() const { return m_view; }

Q_SIGNALS:
    void statusTextChange(const QString& text);
    void titleChange(const QString& title);
    // A page finished loading (successfully or not), or the page moved to an anchor
    // of its own, and document() describes it. Raised once per page, frames included.
    void documentComplete();

private:
    void onLoadStarted();
    void onLoadFinished(bool ok);
    void onUrlChanged(const QUrl& url);
    void takeSnapshot(bool ok);
    void onSnapshot(quint64 generation, bool ok, const QVariant& result);

    QWebEngineProfile* m_profile = nullptr;
    WebPage* m_page = nullptr;
    QWebEngineView* m_view = nullptr;
    std::optional<PageDocument> m_document;
    quint64 m_generation = 0; // counts loads, so a late snapshot of a page already left is dropped
    bool m_lastLoadOk = false;
    bool m_loading = false;
};
