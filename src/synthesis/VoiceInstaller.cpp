#include "synthesis/VoiceInstaller.h"

#include "base/RegularFile.h"

#include "synthesis/NeuralVoice.h"
#include "synthesis/PiperVoiceConfig.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kCheckTimeoutMs = 120000;
// Voice archives hold models of a few hundred MB; larger ones are not voices.
constexpr qint64 kMaxArchiveBytes = 4LL * 1024 * 1024 * 1024;

// The archive kind's ending of `path` ("" when it is none we unpack).
QString archiveSuffix(const QString& path)
{
    static const QStringList suffixes {u".tar.bz2"_s, u".tbz2"_s, u".tar.gz"_s, u".tgz"_s, u".tar.xz"_s, u".zip"_s};
    for (const QString& suffix : suffixes) {
        if (path.endsWith(suffix, Qt::CaseInsensitive))
            return suffix;
    }
    return {};
}

// The voice's name from an archive's or folder's name.
QString baseName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.left(name.size() - archiveSuffix(name).size());
}

// Unpacks `archive` into `target`. Entries may not leave the folder: absolute
// paths and ".." are refused, links skipped.
bool unpack(const QString& path, const QString& target, QString* error)
{
    const int fd = RegularFile::open(path, kMaxArchiveBytes, error);
    if (fd < 0)
        return false;
    // libarchive leaves the descriptor open; it is closed after the reader is freed.
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } const closer {fd};
    using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;
    using Writer = std::unique_ptr<archive, decltype(&archive_write_free)>;
    Reader reader(archive_read_new(), &archive_read_free);
    Writer writer(archive_write_disk_new(), &archive_write_free);
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_tar(reader.get());
    archive_read_support_format_zip(reader.get());
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS);
    if (archive_read_open_fd(reader.get(), fd, 1 << 16) != ARCHIVE_OK) {
        *error = VoiceInstaller::tr("%1 cannot be read as an archive (%2).")
                     .arg(QFileInfo(path).fileName(), QString::fromLocal8Bit(archive_error_string(reader.get())));
        return false;
    }
    for (;;) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            return true;
        const auto type = archive_entry_filetype(entry);
        if (status == ARCHIVE_OK && type != AE_IFREG && type != AE_IFDIR)
            continue; // links and devices have no place in a voice
        const char* name = status == ARCHIVE_OK ? archive_entry_pathname_utf8(entry) : nullptr;
        const QString inside = QString::fromUtf8(name != nullptr ? name : "");
        if (status == ARCHIVE_OK && (inside.startsWith(u'/') || inside.split(u'/').contains(u".."_s))) {
            *error = VoiceInstaller::tr("%1 holds a file outside its own folder (%2); it is not installed.")
                         .arg(QFileInfo(path).fileName(), inside);
            return false;
        }
        const QByteArray destination = QFile::encodeName(target + u'/' + inside);
        archive_entry_set_pathname(entry, destination.constData());
        archive_entry_set_perm(entry, type == AE_IFDIR ? 0755 : 0644);
        bool ok = status == ARCHIVE_OK && archive_write_header(writer.get(), entry) == ARCHIVE_OK;
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        while (ok) {
            const int read = archive_read_data_block(reader.get(), &block, &size, &offset);
            if (read == ARCHIVE_EOF)
                break;
            ok = read == ARCHIVE_OK && archive_write_data_block(writer.get(), block, size, offset) == ARCHIVE_OK;
        }
        if (!ok || archive_write_finish_entry(writer.get()) != ARCHIVE_OK) {
            archive* failed = archive_errno(writer.get()) != 0 ? writer.get() : reader.get();
            *error = VoiceInstaller::tr("%1 could not be unpacked (%2).")
                         .arg(QFileInfo(path).fileName(), QString::fromLocal8Bit(archive_error_string(failed)));
            return false;
        }
    }
}

// Copies the regular files and folders of `source` (no links) into `target`.
bool copyFolder(const QString& source, const QString& target, QString* error)
{
    const QDir from(source);
    QDirIterator it(
        source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink())
            continue;
        const QString destination = target + u'/' + from.relativeFilePath(info.filePath());
        const bool ok = info.isDir() ? QDir().mkpath(destination) : QFile::copy(info.filePath(), destination);
        if (!ok) {
            *error = VoiceInstaller::tr("%1 could not be copied into the voices folder (is the disk full?).")
                         .arg(info.fileName());
            return false;
        }
    }
    return true;
}

// The folder holding the model: the staging folder itself or the one folder inside it.
QString voiceFolderIn(const QString& staging)
{
    const QDir dir(staging);
    if (!dir.entryList({u"*.onnx"_s}, QDir::Files).isEmpty())
        return staging;
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return folders.size() == 1 ? dir.filePath(folders.front()) : staging;
}

// What an installation or removal that was killed left behind. An
// installation takes seconds, so one staged an hour ago is not running.
void removeLeftovers(const QString& voices)
{
    const QDir dir(voices);
    const QDateTime stale = QDateTime::currentDateTime().addSecs(-3600);
    const QFileInfoList leftovers
        = dir.entryInfoList({u".install-*"_s, u".remove-*"_s}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& leftover : leftovers) {
        if (leftover.fileName().startsWith(u".remove-"_s) || leftover.lastModified() < stale)
            QDir(leftover.filePath()).removeRecursively();
    }
}

bool isPlainName(const QString& id)
{
    return !id.isEmpty() && !id.startsWith(u'.') && !id.contains(u'/') && id != u".."_s;
}

} // namespace

VoiceInstaller::VoiceInstaller(QString checker)
    : m_checker(std::move(checker))
{
    if (m_checker.isEmpty())
        m_checker = QCoreApplication::applicationDirPath() + u"/quillomat-cli"_s;
}

QString VoiceInstaller::install(const QString& source, QString* error) const
{
    const QFileInfo info(source);
    if (!info.exists()) {
        *error = VoiceInstaller::tr("%1 does not exist.").arg(source);
        return {};
    }
    if (!info.isDir() && archiveSuffix(source).isEmpty()) {
        *error = VoiceInstaller::tr("%1 is neither a voice folder nor a .tar.bz2, .tar.gz, .tar.xz or .zip of one.")
                     .arg(info.fileName());
        return {};
    }
    const QString voices = NeuralVoice::voicesFolder();
    if (!QDir().mkpath(voices)) {
        *error = VoiceInstaller::tr("The voices folder %1 cannot be made.").arg(voices);
        return {};
    }
    removeLeftovers(voices);
    // Staged beside the voices, so that the last step is a rename on one disk.
    QTemporaryDir staging(voices + u"/.install-XXXXXX"_s);
    if (!staging.isValid()) {
        *error = VoiceInstaller::tr("The voices folder %1 cannot be written to.").arg(voices);
        return {};
    }
    const bool copied
        = info.isDir() ? copyFolder(source, staging.path(), error) : unpack(source, staging.path(), error);
    if (!copied)
        return {};
    const QString staged = voiceFolderIn(staging.path());
    if (!PiperVoiceConfig::adopt(staged, error))
        return {};
    const std::optional<NeuralVoice> voice = NeuralVoice::inspect(staged, error);
    if (!voice || !check(staged, error))
        return {};
    const QString id = staged == staging.path() ? baseName(source) : QDir(staged).dirName();
    const QString destination = voices + u'/' + id;
    if (!isPlainName(id)) {
        *error = VoiceInstaller::tr("\"%1\" is not a usable voice name.").arg(id);
        return {};
    }
    if (QFileInfo::exists(destination)) {
        *error = VoiceInstaller::tr("A voice named \"%1\" is already installed; remove it first.").arg(id);
        return {};
    }
    QString reason;
    if (!NeuralVoice::markChecked(*voice, &reason)) {
        *error = VoiceInstaller::tr("The voice could not be installed in %1: %2").arg(voices, reason);
        return {};
    }
    if (!QDir().rename(staged, destination)) {
        *error = VoiceInstaller::tr("The voice could not be moved into %1.").arg(voices);
        return {};
    }
    return id;
}

bool VoiceInstaller::check(const QString& folder, QString* error) const
{
    QProcess checker;
    checker.setProgram(m_checker);
    checker.setArguments({u"probe-voice"_s, folder});
    checker.start();
    if (!checker.waitForFinished(kCheckTimeoutMs)) {
        checker.kill();
        checker.waitForFinished();
        *error = VoiceInstaller::tr("The voice could not be checked (%1).").arg(checker.errorString());
        return false;
    }
    if (checker.exitStatus() == QProcess::NormalExit && checker.exitCode() == 0)
        return true;
    // The runtime's own last words say best what it did not like.
    const QStringList said = QString::fromLocal8Bit(checker.readAllStandardError()).trimmed().split(u'\n');
    const QString reason = said.isEmpty() ? QString() : said.last().trimmed();
    *error = VoiceInstaller::tr("The neural voice runtime cannot use this voice%1.")
                 .arg(reason.isEmpty() ? QString() : u" ("_s + reason + u')');
    return false;
}

bool VoiceInstaller::remove(const QString& id, QString* error) const
{
    const QString voices = NeuralVoice::voicesFolder();
    const QString folder = voices + u'/' + id;
    if (!isPlainName(id) || !QFileInfo(folder).isDir()) {
        *error = VoiceInstaller::tr("No neural voice \"%1\" is installed.").arg(id);
        return false;
    }
    // Out of the list first, so that a deletion cut short never leaves half a voice listed.
    const QString doomed = voices + u"/.remove-"_s + id;
    QDir(doomed).removeRecursively();
    if (!QDir().rename(folder, doomed)) {
        *error = VoiceInstaller::tr("The voice \"%1\" could not be removed.").arg(id);
        return false;
    }
    QDir(doomed).removeRecursively();
    return true;
}
