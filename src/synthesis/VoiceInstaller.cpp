#include "synthesis/VoiceInstaller.h"

#include "base/DisplayText.h"
#include "base/TreeRemoval.h"

#include "synthesis/NeuralModel.h"
#include "synthesis/NeuralVoice.h"
#include "synthesis/PiperVoiceConfig.h"
#include "synthesis/VoiceArchive.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int kCheckTimeoutMs = 120000;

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
            TreeRemoval::remove(leftover.filePath());
    }
}

// How many times the check loads the model: once for each set of settings
// its voices need (the languages of a multilingual Kokoro model).
int checksOf(const NeuralVoice& voice)
{
    QStringList settings;
    for (int speaker = 0; speaker < voice.voiceCount(); ++speaker) {
        const QString needed = NeuralModel::speakerSettings(voice, speaker);
        if (!settings.contains(needed))
            settings << needed;
    }
    return std::max(1, int(settings.size()));
}

bool isPlainName(const QString& id)
{
    return !id.isEmpty() && !id.startsWith(u'.') && !id.contains(u'/') && id != u".."_s;
}

// The folder name a voice is installed under: control characters (a line
// break, an escape sequence) from an archive would reach every terminal
// that lists the voice, and could not be typed to remove it.
QString installedName(const QString& id)
{
    QString name;
    for (const QChar c : id)
        name += DisplayText::hasControls(QStringView(&c, 1)) ? u'_' : c;
    return name;
}

} // namespace

VoiceInstaller::VoiceInstaller(QString checker)
    : m_checker(std::move(checker))
{
    if (m_checker.isEmpty())
        m_checker = QCoreApplication::applicationDirPath() + u"/quillomat-cli"_s;
}

QString VoiceInstaller::install(const QString& source, QString* error, QStringList* skipped) const
{
    QStringList left;
    if (skipped == nullptr)
        skipped = &left;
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
    const bool copied = info.isDir() ? VoiceArchive::copyFolder(source, staging.path(), skipped, error)
                                     : VoiceArchive::unpack(source, staging.path(), skipped, error);
    if (!copied) {
        // Nothing of a refused voice stays, however it nests.
        TreeRemoval::remove(staging.path());
        return {};
    }
    const QString staged = voiceFolderIn(staging.path());
    if (!PiperVoiceConfig::adopt(staged, error))
        return {};
    const std::optional<NeuralVoice> voice = NeuralVoice::inspect(staged, error);
    if (!voice || !check(staged, checksOf(*voice), error))
        return {};
    const QString id = installedName(staged == staging.path() ? baseName(source) : QDir(staged).dirName());
    const QString destination = voices + u'/' + id;
    if (!isPlainName(id)) {
        *error = VoiceInstaller::tr("\"%1\" is not a usable voice name.").arg(DisplayText::clean(id));
        return {};
    }
    if (QFileInfo::exists(destination)) {
        *error = VoiceInstaller::tr("A voice named \"%1\" is already installed; remove it first.")
                     .arg(DisplayText::clean(id));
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

bool VoiceInstaller::check(const QString& folder, int loads, QString* error) const
{
    QProcess checker;
    checker.setProgram(m_checker);
    checker.setArguments({u"probe-voice"_s, folder});
    checker.start();
    if (!checker.waitForFinished(kCheckTimeoutMs * loads)) {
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
    const QString shown = DisplayText::clean(id);
    if (!isPlainName(id) || !QFileInfo(folder).isDir()) {
        *error = VoiceInstaller::tr("No neural voice \"%1\" is installed.").arg(shown);
        return false;
    }
    // Out of the list first, so that the desktop program never loads a voice
    // half deleted; what a removal cut short by a crash left is removed here.
    const QString doomed = voices + u"/.remove-"_s + id;
    QString reason;
    if (!TreeRemoval::remove(doomed, &reason) || !QDir().rename(folder, doomed)) {
        *error = VoiceInstaller::tr("The voice \"%1\" could not be removed%2.")
                     .arg(shown, reason.isEmpty() ? QString() : u" ("_s + reason + u')');
        return false;
    }
    if (TreeRemoval::remove(doomed, &reason))
        return true;
    // What could not be removed goes back under its name: the voice stays
    // listed as what it is, and removing it again retries what is left.
    const bool back = QDir().rename(doomed, folder);
    *error = VoiceInstaller::tr("The voice \"%1\" could not be removed completely (%2)%3")
                 .arg(shown, reason,
                     back ? VoiceInstaller::tr("; it is still installed, remove it again once the cause is fixed.")
                          : VoiceInstaller::tr("; what is left is in %1.").arg(DisplayText::clean(doomed)));
    return false;
}
