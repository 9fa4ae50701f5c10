#pragma once

#include <QList>
#include <QString>

#include <optional>

// One element of a loaded page, as the page's document reports it.
struct PageElement
{
    QString tagName; // lower case
    QString innerText; // anchors only: the text as rendered
    QString href; // anchors: the resolved address, empty without one
    QString src; // frames: the source exactly as written in the page
    QString name; // frames: the frame's name
};

// A snapshot of the document a page shows, taken when the page finished loading.
struct PageDocument
{
    // False for a document that is no web page (an image, a PDF shown by the browser).
    bool isHtml = false;
    // Every element in document order.
    QList<PageElement> all;
    // The body's text as the browser renders it for copying; none without a body.
    std::optional<QString> bodyOuterText;
};
