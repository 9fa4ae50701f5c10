#pragma once

#include "voicecatalogue/CatalogueVoice.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

// The voices a catalogue offers: a JSON object keyed by voice key, each entry
// with its name, language, quality, number of speakers and files (path, size,
// MD5), in the shape of Piper's published voice list. Each entry is outside
// input: one that is malformed, names a file outside the catalogue's folder or
// a file of absurd size is left out, and problems() says which and why; the
// others are listed.
class VoiceCatalogue final
{
    Q_DECLARE_TR_FUNCTIONS(VoiceCatalogue)

public:
    // The largest catalogue read: Piper's own list is about 1 MB.
    static constexpr qint64 kMaxDocumentBytes = 32LL * 1024 * 1024;
    // The largest file of a voice, and all its files together: as much as an
    // installed voice may hold.
    static constexpr qint64 kMaxFileBytes = 2LL * 1024 * 1024 * 1024;
    // Files of one voice: a model, its configuration, its card.
    static constexpr int kMaxFiles = 16;

    // Reads the catalogue `document` fetched from `address`. Null with `error`
    // filled when the document is no catalogue at all.
    static std::optional<VoiceCatalogue> parse(const QByteArray& document, const QUrl& address, QString* error);

    const QUrl& address() const { return m_address; }
    // By key, in the document's order sorted by key.
    const std::vector<CatalogueVoice>& voices() const { return m_voices; }
    // One line for each entry left out, naming it.
    const QStringList& problems() const { return m_problems; }
    // The voice with this key, else the one that names it among its aliases
    // (the earlier keys of a renamed voice).
    const CatalogueVoice* find(const QString& key) const;
    // The voice keys, sorted.
    QStringList keys() const;

    // Whether `key` can be an installed voice's folder name.
    static bool isUsableKey(const QString& key);

private:
    std::optional<CatalogueVoice> readEntry(const QString& key, const QJsonObject& entry, QString* error) const;
    bool readFiles(const QJsonObject& files, CatalogueVoice& voice, QString* error) const;

    QUrl m_address;
    QUrl m_folder;
    std::vector<CatalogueVoice> m_voices;
    QStringList m_problems;
};
