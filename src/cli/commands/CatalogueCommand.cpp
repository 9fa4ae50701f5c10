/*
 * Lists and installs voices from a voice catalogue. Both public methods first call loadCatalogue.
 * It resolves the address from the given text or the configured setting, then either reads the
 * copy kept at the last fetch or fetches the catalogue while blocking in a local event loop until
 * the fetcher reports finished. list filters the voices by language and prints tab-separated
 * lines. install looks up the key, runs a VoiceDownload in a second event loop with progress
 * printed to `out`, and turns the download's outcome into an exit status.
 */
#include "cli/commands/CatalogueCommand.h"

#include "cli/commands/VoiceCommand.h"

#include "base/DisplayText.h"
#include "base/TerminationWatcher.h"
#include "synthesis/NeuralVoice.h"
#include "voicecatalogue/CatalogueAddress.h"
#include "voicecatalogue/CatalogueFetcher.h"
#include "voicecatalogue/VoiceDownload.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// The catalogue named by `text` (empty: the configured one), read from its
// address, or from the copy kept at its last fetch with `cachedOnly`.
std::optional<VoiceCatalogue> loadCatalogue(const QString& text, bool cachedOnly, QTextStream& err)
{
    QString error;
    // Empty text falls back to the configured catalogue address.
    const QUrl address = CatalogueAddress::fromText(text.isEmpty() ? CatalogueAddress::configured() : text, &error);
    if (!address.isValid()) {
        err << error << '\n';
        return std::nullopt;
    }
    if (cachedOnly) {
        std::optional<VoiceCatalogue> catalogue = CatalogueFetcher::cached(address, &error);
        if (!catalogue)
            err << error << '\n';
        return catalogue;
    }
    CatalogueFetcher fetcher;
    QEventLoop loop;
    // Connects finished to quit before starting the fetch; exec then blocks until the signal
    // arrives.
    QObject::connect(&fetcher, &CatalogueFetcher::finished, &loop, &QEventLoop::quit);
    fetcher.fetch(address);
    loop.exec();
    if (!fetcher.catalogue())
        err << fetcher.error() << '\n';
    return fetcher.catalogue();
}

bool isInstalled(const QString& key)
{
    // A voice counts as installed when a folder named after its key exists in the voices folder.
    return QFileInfo(NeuralVoice::voicesFolder() + u'/' + key).isDir();
}

bool matchesLanguage(const CatalogueVoice& voice, const QString& wanted)
{
    if (wanted.isEmpty())
        return true;
    // Hyphens become underscores and case is ignored, so "en-us" matches code "en_US" and "en"
    // matches family "en".
    QString code = wanted;
    code.replace(u'-', u'_');
    return voice.languageCode.compare(code, Qt::CaseInsensitive) == 0
        || voice.languageFamily.compare(code, Qt::CaseInsensitive) == 0;
}

} // namespace

int CatalogueCommand::list(const ListOptions& options, QTextStream& out, QTextStream& err)
{
    const std::optional<VoiceCatalogue> catalogue = loadCatalogue(options.catalogue, options.cachedOnly, err);
    if (!catalogue)
        return 1;
    for (const CatalogueVoice& voice : catalogue->voices()) {
        if (!matchesLanguage(voice, options.language))
            continue;
        if (options.keysOnly) {
            out << voice.key << '\n';
            continue;
        }
        // The C locale keeps the size's decimal point the same whatever the user's locale; one
        // decimal place is shown.
        out << voice.key << '\t' << voice.languageCode << '\t' << voice.quality << '\t'
            << QLocale::c().formattedDataSize(voice.totalBytes(), 1, QLocale::DataSizeTraditionalFormat) << '\t'
            << (isInstalled(voice.key) ? CatalogueCommand::tr("installed") : CatalogueCommand::tr("available")) << '\n';
    }
    // Problems are printed only for the full listing, so --keys output stays a plain list of keys.
    if (!options.keysOnly) {
        for (const QString& problem : catalogue->problems())
            err << problem << '\n';
    }
    return 0;
}

int CatalogueCommand::install(const QString& key, const QString& catalogueText, QTextStream& out, QTextStream& err)
{
    const std::optional<VoiceCatalogue> catalogue = loadCatalogue(catalogueText, false, err);
    if (!catalogue)
        return 1;
    const CatalogueVoice* voice = catalogue->find(key);
    if (voice == nullptr) {
        // An entry refused as it was read says best why the key is not there.
        const QString quoted = u'"' + DisplayText::clean(key) + u'"';
        for (const QString& problem : catalogue->problems()) {
            if (problem.contains(quoted)) {
                err << problem << '\n';
                return 1;
            }
        }
        err << tr("%1 is neither a file or folder nor a voice of the catalogue %2; \"quillomat-cli voices "
                  "--available\" lists its voices.")
                   .arg(quoted, CatalogueAddress::shown(catalogue->address()))
            << '\n';
        return 1;
    }
    VoiceDownload download;
    QEventLoop loop;
    VoiceDownloadResult result;
    int shown = -1;
    QObject::connect(&download, &VoiceDownload::progress, &loop, [&](qint64 done, qint64 total) {
        // Whole percent, with an unknown total shown as 100; for example 512 of 2048 bytes gives
        // 25. A line is printed only when the percentage changes.
        const int percent = total > 0 ? int(done * 100 / total) : 100;
        if (percent != shown) {
            shown = percent;
            out << "download: " << percent << "%\n";
            out.flush();
        }
    });
    QObject::connect(&download, &VoiceDownload::installing, &loop, [&] {
        err << tr("Checking and installing the voice\u2026") << '\n';
        err.flush();
    });
    QObject::connect(&download, &VoiceDownload::finished, &loop, [&](const VoiceDownloadResult& ended) {
        result = ended;
        loop.quit();
    });
    // Ctrl+C stops the transfer and keeps what came, for the next try; an
    // installation under way finishes (it never leaves half a voice).
    bool stopped = false;
    // The watcher lives only for this install call, so Ctrl+C is handled this way only while the
    // download runs.
    const TerminationWatcher watcher;
    QObject::connect(&watcher, &TerminationWatcher::terminationRequested, &loop, [&](int) {
        stopped = true;
        download.interrupt();
    });
    // Starts only after every connection is made, so no signal from the download is missed.
    download.start(*voice);
    loop.exec();
    switch (result.outcome) {
    case VoiceDownloadResult::Outcome::Installed:
        VoiceCommand::printInstalled(result.id, out);
        if (!result.note.isEmpty())
            err << result.note << '\n';
        return 0;
    case VoiceDownloadResult::Outcome::Interrupted:
        err << result.message << '\n';
        // 128 plus the signal number is the shell's convention for a signal exit, 130 where SIGINT
        // is 2. An interruption not caused by Ctrl+C returns 1.
        return stopped ? 128 + SIGINT : 1;
    case VoiceDownloadResult::Outcome::Failed:
    // Both outcomes fall through to the shared message print below.
    case VoiceDownloadResult::Outcome::Cancelled:
        break;
    }
    err << result.message << '\n';
    return 1;
}
