/*
 * Holds the program's defaults (books folder, output format, user and voice settings) and moves
 * them to and from a small tagged text file. One table of keys and member pointers drives both
 * parsing and formatting, so a field added there is read and written in the same order. Reading a
 * missing file first writes the current values and then reads them back. Reading an existing file
 * parses each line and creates the books folder when the file set it.
 */
#include "library/CVelmoroConf.h"

#include "app/AtomicSave.h"
#include "app/IPrompt.h"
#include "app/ProgramFiles.h"
#include "app/TaggedText.h"
#include "library/TextLines.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Pairs a tag name in the file with the CVelmoroConf string it fills, so one loop serves reading
// and writing.
struct ConfField
{
    const char* key;
    QString CVelmoroConf::*member;
};

// The fields in file order, which is also the order in which a line is tested.
constexpr std::array<ConfField, 7> kConfFields = {{
    {"cnf_dir", &CVelmoroConf::cnf_dir},
    {"cnf_out_fmt", &CVelmoroConf::cnf_out_fmt},
    {"cnf_user", &CVelmoroConf::cnf_user},
    {"cnf_voice_name", &CVelmoroConf::cnf_voice_name},
    {"cnf_voice_quality", &CVelmoroConf::cnf_voice_quality},
    {"cnf_voice_speed", &CVelmoroConf::cnf_voice_speed},
    {"cnf_voice_vol", &CVelmoroConf::cnf_voice_vol},
}};

} // namespace

// Looks up the login name of the real user ID. The buffer size comes from sysconf, with 16384
// bytes when the system gives no limit. Any failure, or an entry with no name, gives an empty
// string.
QString currentUserName()
{
    // getpwuid_r keeps this safe whatever else in the process looks users up.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(std::size_t(size), '\0');
    passwd entry {};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr
        || result->pw_name == nullptr)
        return {};
    return QString::fromLocal8Bit(result->pw_name);
}

// These are the defaults before any file is read: the default books folder, the current login name
// and a volume of 100.
CVelmoroConf::CVelmoroConf()
    : cnf_dir(getBooksFolderDefault())
    , cnf_user(currentUserName())
    , cnf_voice_vol(u"100"_s)
{
}

// Each line is tested against the keys in table order, and the value of the first matching key is
// stored. Lines that match no key are ignored, and a key seen twice keeps its last value. Returns
// true only when some line set cnf_dir.
bool CVelmoroConf::parseConf(QStringView content)
{
    bool setFolder = false;
    CLineCursor lines(content);
    QStringView view;
    while (lines.next(view)) {
        for (const ConfField& field : kConfFields) {
            // A fresh copy is made for each key because, after a match, line holds the value that
            // is stored.
            QString line = view.toString();
            if (readTaggedValue(line, QLatin1String(field.key))) {
                this->*field.member = line;
                setFolder = setFolder || field.member == &CVelmoroConf::cnf_dir;
                break;
            }
        }
    }
    return setFolder;
}

// Builds the text in memory: <conf>, a version tag fixed at 1.0, each field indented one level in
// table order, then </conf>.
QByteArray CVelmoroConf::formatConf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeTextLine(buffer, u"<conf>"_s);
    QString version = u"1.0"_s;
    writeTaggedValue(buffer, u"cnf_KelVersion"_s, version, 1);
    for (const ConfField& field : kConfFields)
        writeTaggedValue(buffer, QLatin1String(field.key), this->*field.member, 1);
    writeTextLine(buffer, u"</conf>"_s);
    buffer.close();
    return bytes;
}

bool CVelmoroConf::readConfFile(IPrompt& prompt, const QString& path)
{
    // A missing file is created from the current values. An open or read failure warns through the
    // prompt and returns false, leaving the values in memory as they were.
    if (!QFileInfo::exists(path))
        return writeConfFile(prompt, path);

    makeSureDirectoryPathExists(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        prompt.message(u"Configuration File Error: %1"_s.arg(path), {}, PromptIcon::Warning);
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        prompt.message(u"Configuration File Error: %1"_s.arg(path), {}, PromptIcon::Warning);
        return false;
    }
    // The folder is created only when the file named one.
    if (parseConf(decodeTextFile(bytes)))
        makeSureDirectoryPathExists(cnf_dir);
    return true;
}

bool CVelmoroConf::writeConfFile(IPrompt& prompt, const QString& path)
{
    // The formatted values are saved first, then re-read so that memory holds what the parser
    // makes of the file.
    if (!saveFileAtomically(path, formatConf())) {
        prompt.message(u"File Write Error:\nCould not access %1"_s.arg(path), {}, PromptIcon::Warning);
        return false;
    }
    // Only read back what was written: reading a file that could not be made
    // would try to make it again, without end.
    return readConfFile(prompt, path);
}
