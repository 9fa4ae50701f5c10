#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

struct zip;

// Read-only view of a ZIP archive held in memory. Every read is capped, so a
// small archive that inflates to gigabytes (a "ZIP bomb") is refused rather
// than filling the memory.
class ZipArchive final
{
    Q_DECLARE_TR_FUNCTIONS(ZipArchive)
    Q_DISABLE_COPY_MOVE(ZipArchive)

public:
    // Caps on what one entry and the whole archive may inflate to.
    static constexpr qint64 kMaxEntryBytes = 64LL * 1024 * 1024;
    static constexpr qint64 kMaxTotalBytes = 256LL * 1024 * 1024;
    static constexpr qint64 kMaxEntries = 20000;

    ZipArchive() = default;
    ~ZipArchive();

    // True when `bytes` begin like a ZIP archive.
    static bool looksLikeZip(const QByteArray& bytes);

    // Opens the archive; false with `error` set when it is not a readable ZIP
    // or holds entry names that leave the archive ("../", absolute paths).
    bool open(const QByteArray& bytes, QString& error);

    QStringList entryNames() const { return m_names; }
    bool contains(const QString& name) const;

    // The entry's bytes; nullopt with `error` set when it is missing, damaged
    // or larger than the caps allow.
    std::optional<QByteArray> read(const QString& name, QString& error);

    // Joins a reference found in `fromEntry` (relative, percent-encoded, maybe
    // with a fragment removed) to an entry name. Nullopt when it leaves the archive.
    static std::optional<QString> resolve(const QString& fromEntry, const QString& reference);

    // True when an entry name stays inside the archive.
    static bool isSafeEntryName(const QString& name);

private:
    QByteArray m_bytes; // libzip reads from this buffer; it must outlive m_zip
    zip* m_zip = nullptr;
    QStringList m_names;
    qint64 m_inflated = 0;
};
