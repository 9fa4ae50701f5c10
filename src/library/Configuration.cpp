/*
 * Reads and writes the configuration file of tagged lines that holds the defaults for new books
 * and chapters. The constructor fills in defaults, and readConfFile then overwrites each field the
 * file names. When there is no file, readConfFile writes one from the record through
 * writeConfFile, which saves it atomically and reads it back. kConfFields pairs each key with its
 * member, so parsing and formatting go through the same table in the same order.
 */
#include "library/Configuration.h"

#include "base/AtomicSave.h"
#include "base/ProgramFiles.h"
#include "base/RegularFile.h"
#include "base/TaggedText.h"
#include "base/TextLines.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The configuration is a few lines; anything larger is not one.
constexpr qint64 kMaxConfBytes = 1024 * 1024;

struct ConfField
{
    const char* key;
    // A pointer to member, so one loop can read or assign any of the seven fields through
    // this->*member.
    QString Configuration::*member;
};

// The fields in file order, which is also the order in which a line is tested.
constexpr std::array<ConfField, 7> kConfFields = {{
    {"cnf_dir", &Configuration::cnf_dir},
    {"cnf_out_fmt", &Configuration::cnf_out_fmt},
    {"cnf_user", &Configuration::cnf_user},
    {"cnf_voice_name", &Configuration::cnf_voice_name},
    {"cnf_voice_quality", &Configuration::cnf_voice_quality},
    {"cnf_voice_speed", &Configuration::cnf_voice_speed},
    {"cnf_voice_vol", &Configuration::cnf_voice_vol},
}};

} // namespace

QString currentUserName()
{
    // getpwuid_r keeps this safe whatever else in the process looks users up.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system sets no limit, so a fixed size is used instead.
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(std::size_t(size), '\0');
    passwd entry {};
    passwd* result = nullptr;
    // A nonzero return is an error, while a zero return with a null result means the uid has no
    // entry; either way the name is empty.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr
        || result->pw_name == nullptr)
        return {};
    return QString::fromLocal8Bit(result->pw_name);
}

Configuration::Configuration()
    : cnf_dir(defaultBooksFolder())
    , cnf_user(currentUserName())
    , cnf_voice_vol(u"100"_s)
{
}

bool Configuration::parseConf(QStringView content)
{
    bool setFolder = false;
    LineCursor lines(content);
    QStringView view;
    while (lines.next(view)) {
        // Only the first key that matches is used for a line, and a line that matches no key is
        // skipped. A key that appears twice keeps its later value.
        for (const ConfField& field : kConfFields) {
            // A fresh copy is made for each key, because the value left in `line` after a match is
            // what gets stored.
            QString line = view.toString();
            if (readTaggedValue(line, QLatin1String(field.key))) {
                this->*field.member = line;
                // This is true whenever the file has a cnf_dir line, even an empty one.
                setFolder = setFolder || field.member == &Configuration::cnf_dir;
                break;
            }
        }
    }
    return setFolder;
}

QByteArray Configuration::formatConf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeTextLine(buffer, u"<conf>"_s);
    QString version = u"1.0"_s;
    // The version line has no entry in kConfFields, so parseConf skips it when the file is read
    // back.
    writeTaggedValue(buffer, u"cnf_KelVersion"_s, version, 1);
    for (const ConfField& field : kConfFields)
        writeTaggedValue(buffer, QLatin1String(field.key), this->*field.member, 1);
    writeTextLine(buffer, u"</conf>"_s);
    buffer.close();
    return bytes;
}

bool Configuration::readConfFile(const QString& path, QString* error)
{
    if (!QFileInfo::exists(path))
        return writeConfFile(path, error);

    makeSureDirectoryPathExists(path);
    QString reason;
    const std::optional<QByteArray> bytes = RegularFile::read(path, kMaxConfBytes, &reason);
    if (!bytes) {
        if (error)
            *error = QCoreApplication::translate("Configuration", "Configuration File Error: %1").arg(path) + u"\n"_s
                + reason;
        return false;
    }
    // The folder is created only when the file named one; the default folder is not created here.
    if (parseConf(decodeTextFile(*bytes)))
        makeSureDirectoryPathExists(cnf_dir);
    return true;
}

bool Configuration::writeConfFile(const QString& path, QString* error)
{
    if (!saveFileAtomically(path, formatConf())) {
        if (error)
            *error = QCoreApplication::translate("Configuration", "File Write Error:\nCould not access %1").arg(path);
        return false;
    }
    // Only read back what was written: reading a file that could not be made
    // would try to make it again, without end.
    return readConfFile(path, error);
}
