#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Takes a voice out of a downloaded archive (.tar.bz2, .tar.gz, .tar.xz,
// .zip) or a folder into a staging folder: only the files a voice needs, and
// within limits that keep an archive made to fill the disk from doing so.
class VoiceArchive final
{
    Q_DECLARE_TR_FUNCTIONS(VoiceArchive)

public:
    // The largest voice unpacked: models are a few hundred MB.
    static constexpr qint64 kMaxUnpackedBytes = 2LL * 1024 * 1024 * 1024;
    // Entries read, needed or not: espeak-ng's data has a few hundred files.
    static constexpr int kMaxEntries = 20000;
    // The longest name of an entry (bytes) and its deepest nesting: far more
    // than a voice uses, far less than the system's path limit, so that the
    // voice can always be moved and removed.
    static constexpr int kMaxNameBytes = 1024;
    static constexpr int kMaxDepth = 32;
    // Left free on the voices' disk after each file.
    static constexpr qint64 kSpareBytes = 64LL * 1024 * 1024;

    // Whether a voice needs the file (or folder) `inside` an archive or
    // folder: the model (.onnx), its configuration (.onnx.json, config.json),
    // tokens.txt, a Kokoro model's speakers (voices.bin), lexicon*.txt, the text rules (.fst, .far), espeak-ng-data/
    // and dict/, and its README, LICENSE and MODEL_CARD; at the top or in
    // one folder there.
    static bool isNeeded(const QString& inside, bool folder);

    // Unpacks the voice in the archive `path` into `target`; the names of
    // the entries left out go to `skipped`. False with `error` filled; what
    // was written stays for the caller to remove.
    static bool unpack(const QString& path, const QString& target, QStringList* skipped, QString* error);
    // The same for a voice folder (links are not followed).
    static bool copyFolder(const QString& source, const QString& target, QStringList* skipped, QString* error);

    // The entries left out, as a line for the user ("" when none).
    static QString skippedNote(const QStringList& skipped);

private:
    // Why the entry `inside` (a folder or not) cannot be unpacked (empty: it can).
    static QString nameProblem(const QString& source, const QString& inside);
    // Why `bytes` more cannot be written into `target` after `total` (empty: they can).
    static QString sizeProblem(const QString& source, const QString& target, qint64 total, qint64 bytes);
};
