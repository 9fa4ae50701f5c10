#pragma once

#include "webimport/PageDocument.h"

#include <QList>
#include <QString>

// At most this many links are listed for one page.
inline constexpr int kMaxPageLinks = 255;

// One entry of the link tree: the label shown and the address it leads to.
struct PageLink
{
    QString text;
    QString address;

    friend bool operator==(const PageLink&, const PageLink&) = default;
};

// The links of a page as the import dialog lists them, in document order:
// anchors with a text and an address of more than two characters each, except
// "mailto:" addresses; frames labelled "Frames Page->   <name>" with their
// source resolved against `pageAddress`. An address already listed is left out,
// and the list stops at kMaxPageLinks.
QList<PageLink> extractPageLinks(const PageDocument& document, const QString& pageAddress);

// Resolves a frame's source as written in the page against the page's address:
// an absolute source (any scheme) stays as it is, a relative one is joined to
// the page's folder the way the browser itself loads it.
QString resolveFrameSource(const QString& source, const QString& pageAddress);

// True for the addresses "Import All Pages" may load: http and https only.
bool isImportableAddress(const QString& address);
