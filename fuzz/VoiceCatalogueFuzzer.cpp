// A voice catalogue from a server or a shared folder: parsed against a web
// address and a folder, and what it lists checked against the promises the
// downloader relies on (files inside the catalogue's folder, sizes in bounds,
// keys that can be folder names).
#include "FuzzSupport.h"

#include "voicecatalogue/VoiceCatalogue.h"

#include <QUrl>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

void check(const VoiceCatalogue& catalogue)
{
    const QString folder = catalogue.address().adjusted(QUrl::RemoveFilename).toString();
    for (const CatalogueVoice& voice : catalogue.voices()) {
        if (!VoiceCatalogue::isUsableKey(voice.key) || voice.files.empty()
            || int(voice.files.size()) > VoiceCatalogue::kMaxFiles
            || voice.totalBytes() > VoiceCatalogue::kMaxFileBytes)
            std::abort();
        for (const CatalogueFile& file : voice.files) {
            if (file.size < 0 || file.size > VoiceCatalogue::kMaxFileBytes || !file.url.toString().startsWith(folder)
                || file.fileName.isEmpty() || file.fileName.contains(u'/') || file.fileName == u".."_s)
                std::abort();
        }
        catalogue.find(voice.key);
    }
    catalogue.keys();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray document = fuzzBytes(data, size);
    for (const QUrl& address :
        {QUrl(u"https://mirror.example/piper/v1/voices.json"_s), QUrl(u"file:///srv/piper/voices.json"_s)}) {
        QString error;
        if (const std::optional<VoiceCatalogue> catalogue = VoiceCatalogue::parse(document, address, &error))
            check(*catalogue);
    }
    return 0;
}
