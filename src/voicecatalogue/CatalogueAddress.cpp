/*
 * Turns what the user types into a catalogue URL, and keeps each file path that a catalogue names
 * inside the catalogue's folder. fromText accepts http(s), file: and plain local paths, adds the
 * list name to a folder address, and checks that a local file exists. folderOf cuts an address
 * down to its folder so that resolve can join entry paths against it. resolve first refuses a path
 * by its characters and its segments, then compares the joined URL's scheme, host, port, user info
 * and path prefix with the folder's. configured reads the profile and falls back to the default,
 * and shown prepares an address for messages without its password.
 */
#include "voicecatalogue/CatalogueAddress.h"

#include "base/DisplayText.h"
#include "base/ProgramFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr char kKey[] = "VOICES/CATALOGUE";
// Added to an address whose path ends in '/' and to a local folder, so that a folder stands for
// the list inside it.
constexpr char kListName[] = "voices.json";

bool isWebScheme(const QString& scheme)
{
    // The caller lower-cases the scheme first, so "HTTPS" counts as a web scheme too.
    return scheme == u"http"_s || scheme == u"https"_s;
}

// Whether any '/'-separated part of `path` (decoded) is empty, "." or "..":
// a path that would climb out of its folder or be read differently by a server.
bool hasOddSegment(const QString& path)
{
    // Splitting "en/en_US/x.onnx" gives three segments; "a//b", a leading '/' and a trailing '/'
    // each yield an empty segment, which is refused.
    for (const QString& segment : path.split(u'/')) {
        // Each segment is decoded, so "%2e%2e" is caught as ".." and "%2F" as a hidden separator,
        // as a server would read them.
        const QString decoded = QUrl::fromPercentEncoding(segment.toUtf8());
        if (decoded.isEmpty() || decoded == u"."_s || decoded == u".."_s || decoded.contains(u'/')
            || decoded.contains(u'\\'))
            return true;
    }
    return false;
}

} // namespace

QString CatalogueAddress::defaultAddress()
{
    return u"https://huggingface.co/rhasspy/piper-voices/resolve/v1.0.0/voices.json"_s;
}

QString CatalogueAddress::configured()
{
    const std::unique_ptr<QSettings> profile = openProfile();
    const QString value = profile->value(QLatin1String(kKey)).toString().trimmed();
    // A setting that is blank or only spaces counts as unset.
    return value.isEmpty() ? defaultAddress() : value;
}

QUrl CatalogueAddress::fromText(const QString& text, QString* error)
{
    const QString trimmed = text.trimmed();
    // The cleaned form is used in every message below, never the raw text.
    const QString shownText = DisplayText::clean(trimmed);
    if (trimmed.isEmpty()) {
        *error = tr("No voice catalogue is given.");
        return {};
    }
    const qsizetype colon = trimmed.indexOf(u':');
    const qsizetype slash = trimmed.indexOf(u'/');
    const bool hasScheme = colon > 0 && (slash < 0 || colon < slash);
    QString local = trimmed;
    if (hasScheme) {
        // StrictMode makes malformed percent-encodings and disallowed characters invalid instead
        // of repairing them.
        QUrl url(trimmed, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || DisplayText::hasControls(trimmed)) {
            *error = tr("\"%1\" is no valid address of a voice catalogue.").arg(shownText);
            return {};
        }
        if (isWebScheme(scheme)) {
            if (url.host().isEmpty()) {
                *error = tr("\"%1\" names no server.").arg(shownText);
                return {};
            }
            // The fragment is not part of the returned address, nor of the folder or cache name
            // derived from it.
            url.setFragment({});
            // An address of a folder stands for the list in it.
            if (url.path().isEmpty() || url.path().endsWith(u'/'))
                url.setPath(url.path() + (url.path().isEmpty() ? u"/"_s : QString()) + QLatin1String(kListName));
            return url;
        }
        // A file: URL with a host is refused along with every other scheme, so only local files
        // pass.
        if (scheme != u"file"_s || !url.host().isEmpty()) {
            *error = tr("The voice catalogue must be an http://, https:// or file: address or a local file, not "
                        "\"%1\".")
                         .arg(shownText);
            return {};
        }
        // From here on a file: URL is checked exactly like a plain local path.
        local = url.toLocalFile();
    }
    QFileInfo info(local);
    if (info.isDir())
        info.setFile(QDir(local).filePath(QLatin1String(kListName)));
    if (!info.isFile()) {
        *error = tr("The voice catalogue %1 does not exist.").arg(DisplayText::clean(info.absoluteFilePath()));
        return {};
    }
    // The absolute path pins relative text to the current directory as it is now.
    return QUrl::fromLocalFile(info.absoluteFilePath());
}

QUrl CatalogueAddress::folderOf(const QUrl& address)
{
    // For example "/v1/voices.json?x=1#y" becomes "/v1/". The '/' is added below when the path had
    // none, such as an empty path.
    QUrl folder = address.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (!folder.path().endsWith(u'/'))
        folder.setPath(folder.path() + u'/');
    return folder;
}

QUrl CatalogueAddress::resolve(const QUrl& folder, const QString& path, QString* error)
{
    const QString shownPath = DisplayText::clean(path);
    // A query or fragment would not belong to the path, and a backslash can be read as a
    // separator, so all three are refused before parsing.
    if (path.isEmpty() || DisplayText::hasControls(path) || path.contains(u'\\') || path.contains(u'?')
        || path.contains(u'#')) {
        *error = tr("the file name \"%1\" is not usable").arg(shownPath);
        return {};
    }
    const QUrl relative(path, QUrl::StrictMode);
    if (!relative.isValid()) {
        *error = tr("the file name \"%1\" is not usable").arg(shownPath);
        return {};
    }
    const bool absolute = !relative.scheme().isEmpty();
    // A path with its own scheme has its URL path checked without the leading '/'; a plain path is
    // checked as given.
    const QString segments = absolute ? relative.path(QUrl::FullyEncoded).mid(1) : path;
    // A leading '/' would resolve to the server's root instead of the folder.
    if (path.startsWith(u'/') || hasOddSegment(segments)) {
        *error = tr("the file \"%1\" lies outside the catalogue's folder").arg(shownPath);
        return {};
    }
    const QUrl resolved = folder.resolved(relative);
    // QUrl::resolved removes dot segments, so the prefix test sees the final path. With folder
    // "/v1/" and path "en/x.onnx" the result "/v1/en/x.onnx" starts with "/v1/" and is longer, so
    // it names something below the folder and not the folder itself.
    const bool inside = resolved.isValid() && resolved.scheme() == folder.scheme() && resolved.host() == folder.host()
        && resolved.port() == folder.port() && resolved.userInfo() == folder.userInfo() && !resolved.hasQuery()
        && resolved.path().startsWith(folder.path()) && resolved.path().size() > folder.path().size();
    if (!inside) {
        *error = tr("the file \"%1\" lies outside the catalogue's folder").arg(shownPath);
        return {};
    }
    return resolved;
}

QString CatalogueAddress::shown(const QUrl& address)
{
    // A local file is shown as a path; a remote address is shown without its password.
    return DisplayText::clean(
        address.isLocalFile() ? address.toLocalFile() : address.toDisplayString(QUrl::RemovePassword));
}
