/*
 * Builds the import dialog's link list from a page snapshot, and decides which addresses an
 * import-all run may load. Frame sources are resolved before they are measured and compared, so a
 * frame and an anchor that lead to the same address are listed once.
 */
#include "webimport/PageLinks.h"

#include <QSet>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Texts and addresses count in characters; "longer than two" keeps labels such
// as "Go" and addresses such as "#a" out of the list.
constexpr qsizetype kMinimumLength = 3;

} // namespace

QString resolveFrameSource(const QString& source, const QString& pageAddress)
{
    // An empty or blank source gives an empty string, which the length check in extractPageLinks
    // then drops.
    const QString trimmed = source.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QUrl sourceUrl(trimmed);
    if (!sourceUrl.isRelative())
        return trimmed;
    const QUrl page(pageAddress);
    // Without a usable absolute page address there is nothing to join to, so the relative source
    // is kept as written.
    if (!page.isValid() || page.isRelative())
        return trimmed;
    return page.resolved(sourceUrl).toString(QUrl::FullyEncoded);
}

QList<PageLink> extractPageLinks(const PageDocument& document, const QString& pageAddress)
{
    QList<PageLink> links;
    // Keyed by address only, so the first label seen for an address is the one shown.
    QSet<QString> seen;
    const auto add = [&links, &seen](const QString& text, const QString& address) {
        if (seen.contains(address))
            return;
        seen.insert(address);
        links.append(PageLink {text, address});
    };

    for (const PageElement& element : document.all) {
        // Checked before each element, so the list holds exactly kMaxPageLinks entries at most.
        if (links.size() >= kMaxPageLinks)
            break;
        if (element.tagName == u"a"_s) {
            if (!element.href.startsWith(u"mailto:"_s) && element.href.size() >= kMinimumLength
                && element.innerText.size() >= kMinimumLength)
                add(element.innerText, element.href);
        } else if (element.tagName == u"frame"_s) {
            const QString source = resolveFrameSource(element.src, pageAddress);
            if (source.size() >= kMinimumLength)
                add(u"Frames Page->   %1"_s.arg(element.name), source);
        }
    }
    return links;
}

bool isImportableAddress(const QString& address)
{
    // An address without a scheme, such as "example.com", has an empty scheme here and is refused.
    const QString scheme = QUrl(address.trimmed()).scheme().toLower();
    return scheme == u"http"_s || scheme == u"https"_s;
}
