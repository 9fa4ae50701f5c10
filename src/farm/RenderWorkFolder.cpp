/*
 * Reads and writes the files of a render work folder as JSON objects, each stamped by header with
 * a format name and version; readObject refuses any file whose format or version differs. Writers
 * build an object from a plan, task or result and pass it to the atomic save helper. Readers load
 * a size-limited file and pull every field through Fields, which keeps only the first missing or
 * ill-typed key, so one error message can name it. Nested objects (tags, statistics) get their own
 * Fields and report as "tags.track" and the like. readTask can also load the task's text copy, and
 * accepts it only if its SHA-256 matches the task's textSha256.
 */
#include "farm/RenderWorkFolder.h"

#include "base/AtomicSave.h"
#include "base/RegularFile.h"
#include "library/PronunciationRules.h"
#include "library/TextFileCodec.h"
#include "render/SubtitleWriter.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Size limits passed to RegularFile::read: 64 MiB for a plan and 64 KiB for a result file, which
// holds only a fingerprint and seven numbers.
constexpr qint64 kMaxPlanBytes = 64LL * 1024 * 1024;
constexpr qint64 kMaxResultBytes = 64 * 1024;
// A task carries its rules; a rule file may be this large.
constexpr qint64 kMaxTaskBytes = 2 * PronunciationRules::kMaxFileBytes + 1024 * 1024;

// The format names tell the three kinds of file apart, so a task file given where a plan is
// expected is refused.
const QString kPlanFormat = u"quillomat-render-plan"_s;
const QString kTaskFormat = u"quillomat-render-task"_s;
const QString kResultFormat = u"quillomat-render-result"_s;

// Every file starts with these two fields; readObject checks both before any other field is read.
QJsonObject header(const QString& format)
{
    return QJsonObject {{u"format"_s, format}, {u"version"_s, RenderWorkFolder::kVersion}};
}

// Indented JSON keeps the files readable by a person running the tasks by hand.
bool save(const QString& path, const QJsonObject& object, QString* error)
{
    return saveFileAtomically(path, QJsonDocument(object).toJson(QJsonDocument::Indented), error);
}

// Reads the fields of one JSON object, remembering the first that is missing
// or of the wrong kind.
class Fields final
{
public:
    // Each getter returns a default value on a bad field and reading goes on; callers check ok()
    // once at the end.
    explicit Fields(QJsonObject object)
        : m_object(std::move(object))
    {
    }

    bool ok() const { return m_bad.isEmpty(); }
    QString bad() const { return m_bad; }

    // A missing key is not a string either, so absence and wrong type are reported alike.
    QString text(const QString& key)
    {
        const QJsonValue value = m_object.value(key);
        if (!value.isString())
            fail(key);
        return value.toString();
    }
    // Accepts exactly 64 lowercase hex digits, the length of a SHA-256 digest in hex. If the field
    // is not a string, text has already recorded the key and the regex fails on the empty string
    // without changing it.
    QByteArray hex(const QString& key)
    {
        const QString value = text(key);
        static const QRegularExpression sha256(u"^[0-9a-f]{64}$"_s);
        if (!sha256.match(value).hasMatch())
            fail(key);
        return value.toLatin1();
    }
    qint64 number(const QString& key, qint64 low, qint64 high)
    {
        const QJsonValue value = m_object.value(key);
        const qint64 number = value.toInteger(low - 1);
        if (!value.isDouble() || number < low || number > high || double(number) != value.toDouble())
            fail(key);
        return number;
    }
    bool flag(const QString& key)
    {
        const QJsonValue value = m_object.value(key);
        if (!value.isBool())
            fail(key);
        return value.toBool();
    }
    QJsonArray array(const QString& key)
    {
        const QJsonValue value = m_object.value(key);
        if (!value.isArray())
            fail(key);
        return value.toArray();
    }
    QJsonObject object(const QString& key)
    {
        const QJsonValue value = m_object.value(key);
        if (!value.isObject())
            fail(key);
        return value.toObject();
    }
    // Only the first failure is kept, so the message names the earliest bad field in reading
    // order.
    void fail(const QString& key)
    {
        if (m_bad.isEmpty())
            m_bad = key;
    }

private:
    QJsonObject m_object;
    QString m_bad;
};

// The object in `path`, of `format` and our version; nothing with `error` filled.
std::optional<QJsonObject> readObject(const QString& path, const QString& format, qint64 limit, QString* error)
{
    // RegularFile::read enforces the byte limit and fills `error` itself on failure.
    const std::optional<QByteArray> bytes = RegularFile::read(path, limit, error);
    if (!bytes)
        return std::nullopt;
    QJsonParseError parse {};
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &parse);
    // Refuses both unparseable text and valid JSON whose top level is not an object.
    if (!document.isObject()) {
        *error = RenderWorkFolder::tr("%1 is damaged: %2").arg(path, parse.errorString());
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    if (object.value(u"format"_s).toString() != format) {
        *error = RenderWorkFolder::tr("%1 is not a file of a render plan.").arg(path);
        return std::nullopt;
    }
    // A missing or non-integer version becomes -1 and never matches kVersion.
    if (object.value(u"version"_s).toInteger(-1) != RenderWorkFolder::kVersion) {
        *error = RenderWorkFolder::tr("%1 is of another version of Quillomat (version %2; this one reads %3).")
                     .arg(path, object.value(u"version"_s).toVariant().toString(),
                         QString::number(RenderWorkFolder::kVersion));
        return std::nullopt;
    }
    return object;
}

QString badField(const QString& path, const QString& field)
{
    return RenderWorkFolder::tr("%1 is damaged: its field \"%2\" is missing or wrong.").arg(path, field);
}

QJsonObject statsToJson(const RenderStatistics& stats)
{
    return {{u"textChars"_s, stats.sz_txt}, {u"wavBytes"_s, stats.sz_wav}, {u"wavStart"_s, stats.wav_start},
        {u"wavEnd"_s, stats.wav_end}, {u"mp3Bytes"_s, stats.sz_mp3}, {u"mp3Start"_s, stats.mp3_start},
        {u"mp3End"_s, stats.mp3_end}};
}

// Every count must lie in 0..INT32_MAX, so each cast to qint32 keeps the value exactly; a negative
// or larger value marks the field bad and is never wrapped.
RenderStatistics statsFromJson(Fields& fields)
{
    constexpr qint64 low = 0;
    constexpr qint64 high = std::numeric_limits<qint32>::max();
    RenderStatistics stats;
    stats.sz_txt = qint32(fields.number(u"textChars"_s, low, high));
    stats.sz_wav = qint32(fields.number(u"wavBytes"_s, low, high));
    stats.wav_start = qint32(fields.number(u"wavStart"_s, low, high));
    stats.wav_end = qint32(fields.number(u"wavEnd"_s, low, high));
    stats.sz_mp3 = qint32(fields.number(u"mp3Bytes"_s, low, high));
    stats.mp3_start = qint32(fields.number(u"mp3Start"_s, low, high));
    stats.mp3_end = qint32(fields.number(u"mp3End"_s, low, high));
    return stats;
}

} // namespace

RenderWorkFolder::RenderWorkFolder(const QString& folder)
    : m_folder(folder)
{
}

QString RenderWorkFolder::planPath() const
{
    return m_folder + u"/plan.json"_s;
}

QString RenderWorkFolder::readmePath() const
{
    return m_folder + u"/README.txt"_s;
}

QString RenderWorkFolder::taskPath(int index) const
{
    // For example, index 3 gives folder/tasks/3.json, and textPath gives tasks/3.txt beside it.
    return m_folder + u"/tasks/%1.json"_s.arg(index);
}

QString RenderWorkFolder::textPath(int index) const
{
    return m_folder + u"/tasks/%1.txt"_s.arg(index);
}

QString RenderWorkFolder::resultsPath() const
{
    return m_folder + u"/results"_s;
}

// The runner renames a whole scratch folder onto this path, so the folder is there complete or not
// at all.
QString RenderWorkFolder::resultPath(int index) const
{
    return resultsPath() + u'/' + QString::number(index);
}

QString RenderWorkFolder::audioName(bool mp3)
{
    return mp3 ? u"audio.mp3"_s : u"audio.wav"_s;
}

QString RenderWorkFolder::resultFileName()
{
    return u"result.json"_s;
}

// Each entry stores its fingerprint as Latin-1 text; readPlan requires it to be 64 lowercase hex
// digits.
bool RenderWorkFolder::writePlan(const RenderPlan& plan, QString* error) const
{
    QJsonArray tasks;
    for (const RenderPlan::Entry& entry : plan.tasks)
        tasks.append(QJsonObject {{u"chapter"_s, entry.chapter}, {u"title"_s, entry.title},
            {u"fingerprint"_s, QString::fromLatin1(entry.fingerprint)}});
    QJsonObject object = header(kPlanFormat);
    object[u"book"_s] = plan.book;
    object[u"tasks"_s] = tasks;
    return save(planPath(), object, error);
}

// The text copy is saved before the task file, so once tasks/N.json exists its N.txt is already
// there.
bool RenderWorkFolder::writeTask(const RenderTask& task, const QByteArray& text, QString* error) const
{
    if (!saveFileAtomically(textPath(task.index), text, error))
        return false;
    QJsonObject object = header(kTaskFormat);
    object[u"index"_s] = task.index;
    object[u"chapter"_s] = task.chapter;
    object[u"voice"_s] = task.voice;
    object[u"voiceFound"_s] = task.voiceFound;
    object[u"engine"_s] = task.engine;
    object[u"quality"_s] = task.quality;
    object[u"speed"_s] = task.speed;
    object[u"volume"_s] = task.volume;
    object[u"mp3"_s] = task.mp3;
    object[u"tags"_s] = QJsonObject {{u"title"_s, task.tags.title}, {u"album"_s, task.tags.album},
        {u"artist"_s, task.tags.artist}, {u"track"_s, task.tags.track}, {u"trackCount"_s, task.tags.trackCount}};
    object[u"rules"_s] = QString::fromUtf8(task.rules);
    object[u"subtitles"_s] = QJsonArray::fromStringList(task.subtitles);
    // The checksum is taken from the very bytes just saved, and readTask compares against it.
    object[u"textSha256"_s] = QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
    object[u"fingerprint"_s] = QString::fromLatin1(task.fingerprint);
    return save(taskPath(task.index), object, error);
}

// Static and given a folder instead of an index: the runner writes result.json into its scratch
// folder before renaming that folder into place.
bool RenderWorkFolder::writeResult(const QString& resultFolder, const RenderResult& result, QString* error)
{
    QJsonObject object = header(kResultFormat);
    object[u"fingerprint"_s] = QString::fromLatin1(result.fingerprint);
    object[u"statistics"_s] = statsToJson(result.stats);
    return save(resultFolder + u'/' + resultFileName(), object, error);
}

std::optional<RenderPlan> RenderWorkFolder::readPlan(QString* error) const
{
    const std::optional<QJsonObject> object = readObject(planPath(), kPlanFormat, kMaxPlanBytes, error);
    if (!object)
        return std::nullopt;
    Fields fields(*object);
    RenderPlan plan;
    plan.book = fields.text(u"book"_s);
    // If "tasks" is not an array, an empty one comes back and the loop adds nothing, while the
    // field stays marked bad.
    for (const QJsonValue& value : fields.array(u"tasks"_s)) {
        Fields task(value.toObject());
        RenderPlan::Entry entry;
        entry.chapter = int(task.number(u"chapter"_s, 0, std::numeric_limits<int>::max()));
        entry.title = task.text(u"title"_s);
        entry.fingerprint = task.hex(u"fingerprint"_s);
        // A non-object entry reads as an empty object and fails its fields; the loop stops at the
        // first bad entry and reports the whole array as "tasks".
        if (!task.ok() || !value.isObject()) {
            fields.fail(u"tasks"_s);
            break;
        }
        plan.tasks.push_back(entry);
    }
    if (!fields.ok()) {
        *error = badField(planPath(), fields.bad());
        return std::nullopt;
    }
    return plan;
}

std::optional<RenderTask> RenderWorkFolder::readTask(int index, QByteArray* text, QString* error) const
{
    const QString path = taskPath(index);
    const std::optional<QJsonObject> object = readObject(path, kTaskFormat, kMaxTaskBytes, error);
    if (!object)
        return std::nullopt;
    Fields fields(*object);
    RenderTask task;
    // Low and high are both `index`, so tasks/5.json must say "index": 5; a task file copied under
    // another number is refused.
    task.index = int(fields.number(u"index"_s, index, index));
    task.chapter = int(fields.number(u"chapter"_s, 0, std::numeric_limits<int>::max()));
    task.voice = fields.text(u"voice"_s);
    task.voiceFound = fields.text(u"voiceFound"_s);
    task.engine = fields.text(u"engine"_s);
    task.quality = fields.text(u"quality"_s);
    // Speed must lie in -10..10 and volume in 0..100; anything else marks the task damaged.
    task.speed = int(fields.number(u"speed"_s, -10, 10));
    task.volume = int(fields.number(u"volume"_s, 0, 100));
    task.mp3 = fields.flag(u"mp3"_s);
    Fields tags(fields.object(u"tags"_s));
    task.tags.title = tags.text(u"title"_s);
    task.tags.album = tags.text(u"album"_s);
    task.tags.artist = tags.text(u"artist"_s);
    task.tags.track = int(tags.number(u"track"_s, 0, std::numeric_limits<int>::max()));
    task.tags.trackCount = int(tags.number(u"trackCount"_s, 0, std::numeric_limits<int>::max()));
    // A bad nested field is reported with its path, such as "tags.album".
    if (!tags.ok())
        fields.fail(u"tags."_s + tags.bad());
    task.rules = fields.text(u"rules"_s).toUtf8();
    for (const QJsonValue& value : fields.array(u"subtitles"_s)) {
        // Refuses a name absent from SubtitleWriter::formats() and any name that appears twice.
        if (!SubtitleWriter::formats().contains(value.toString()) || task.subtitles.contains(value.toString()))
            fields.fail(u"subtitles"_s);
        task.subtitles << value.toString();
    }
    task.textSha256 = fields.hex(u"textSha256"_s);
    task.fingerprint = fields.hex(u"fingerprint"_s);
    if (!fields.ok()) {
        *error = badField(path, fields.bad());
        return std::nullopt;
    }
    // Callers that pass null get only the task fields and skip reading and checking the text copy.
    if (text != nullptr) {
        const std::optional<QByteArray> bytes = RegularFile::read(textPath(index), kMaxTextFileBytes, error);
        if (!bytes)
            return std::nullopt;
        // Both sides are lowercase hex, since textSha256 passed the regex in hex().
        if (QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex() != task.textSha256) {
            *error = tr("%1 is damaged: it is not the text the task was planned with.").arg(textPath(index));
            return std::nullopt;
        }
        *text = *bytes;
    }
    return task;
}

// The result file sits inside the task's result folder, for example results/3/result.json.
std::optional<RenderResult> RenderWorkFolder::readResult(int index, QString* error) const
{
    const QString path = resultPath(index) + u'/' + resultFileName();
    const std::optional<QJsonObject> object = readObject(path, kResultFormat, kMaxResultBytes, error);
    if (!object)
        return std::nullopt;
    Fields fields(*object);
    RenderResult result;
    result.fingerprint = fields.hex(u"fingerprint"_s);
    Fields stats(fields.object(u"statistics"_s));
    result.stats = statsFromJson(stats);
    // A bad statistic is reported as, for example, "statistics.wavBytes".
    if (!stats.ok())
        fields.fail(u"statistics."_s + stats.bad());
    if (!fields.ok()) {
        *error = badField(path, fields.bad());
        return std::nullopt;
    }
    return result;
}
