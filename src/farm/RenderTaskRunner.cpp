#include "farm/RenderTaskRunner.h"

#include "audio/Mp3Encoder.h"
#include "farm/RenderWorkFolder.h"
#include "library/HeadingNumberRules.h"
#include "library/TextFileCodec.h"
#include "render/AudioFileJob.h"
#include "render/JobChannel.h"
#include "render/RenderFingerprint.h"
#include "synthesis/SpeechService.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A result folder, whole, is there (or something else stands in its place).
bool exists(const QString& path)
{
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// Unique for this machine and process, so that tasks on machines sharing the
// folder never write into one another's.
QString privateTemplate(const RenderWorkFolder& work, int index)
{
    QString host = QSysInfo::machineHostName();
    host.replace(QRegularExpression(u"[^A-Za-z0-9.-]"_s), u"_"_s);
    return work.resultsPath() + u"/.partial-%1-%2-%3-XXXXXX"_s.arg(index).arg(host).arg(qint64(::getpid()));
}

// The rules the task carries, as a render worker reads them from its rule
// file. The tasks of one plan mostly carry the same rules: a run of several
// compiles them once, and the copies share the compiled expressions.
std::optional<PronunciationRules> rulesOf(const RenderTask& task, QString* error)
{
    if (task.rules.isEmpty())
        return PronunciationRules();
    static std::mutex mutex;
    static QByteArray lastText;
    static std::optional<PronunciationRules> last;
    const std::lock_guard lock(mutex);
    if (!last || lastText != task.rules) {
        std::optional<PronunciationRules> rules = PronunciationRules::fromTsv(task.rules, error);
        if (!rules)
            return std::nullopt;
        last = rules->withBuiltInTail(HeadingNumberRules::rules());
        lastText = task.rules;
    }
    return last;
}

struct Prepared
{
    RenderTask task;
    QString text;
    std::shared_ptr<const PronunciationRules> rules;
    AudioFormat format;
};

// Task `index` read and checked; nothing with `message` filled.
std::optional<Prepared> prepare(const RenderWorkFolder& work, int index, QString& message)
{
    QByteArray bytes;
    std::optional<RenderTask> task = work.readTask(index, &bytes, &message);
    if (!task)
        return std::nullopt;
    const std::optional<int> row = audioQualityRowByText(task->quality);
    QString rulesError;
    const std::optional<PronunciationRules> rules = rulesOf(*task, &rulesError);
    if (!row || !rules) {
        message = RenderTaskRunner::tr("%1 is damaged: %2")
                      .arg(work.taskPath(index),
                          !row ? RenderTaskRunner::tr("unknown audio quality \"%1\"").arg(task->quality) : rulesError);
        return std::nullopt;
    }
    Prepared prepared;
    prepared.text = decodeEditorText(bytes);
    prepared.format
        = AudioFormat(audioQualityTable()[size_t(*row)].sampleRate, audioQualityTable()[size_t(*row)].channels);
    // What the record will say must be what was planned: checked before anything is spoken.
    RenderSettings settings;
    settings.text = prepared.text;
    settings.voice = task->voice;
    settings.speed = task->speed;
    settings.volume = task->volume;
    settings.sampleRate = prepared.format.sampleRate();
    settings.channels = prepared.format.channels();
    settings.mp3 = task->mp3;
    settings.rules = RenderFingerprint::rulesFor(*rules, prepared.text);
    if (RenderFingerprint::key(settings) != task->fingerprint) {
        message = RenderTaskRunner::tr("%1 is damaged: it does not match its fingerprint.").arg(work.taskPath(index));
        return std::nullopt;
    }
    if (!rules->isEmpty())
        prepared.rules = std::make_shared<const PronunciationRules>(*rules);
    prepared.task = std::move(*task);
    return prepared;
}

// Speaks the task into `folder`; false with `message` filled.
bool render(const Prepared& prepared, const QString& folder, RenderResult& result, QString& message)
{
    QString error;
    const std::unique_ptr<SpeechService> service = SpeechService::create(&error);
    if (!service) {
        message = error;
        return false;
    }
    const RenderTask& task = prepared.task;
    // The voice the plan found, else the one the chapter names, else this machine's default.
    const QString name = task.voiceFound.isEmpty() ? task.voice : task.voiceFound;
    if (!name.isEmpty()) {
        const VoiceToken* voice = task.voiceFound.isEmpty() ? service->voiceMatching(name) : service->voiceByName(name);
        if (voice == nullptr) {
            message = task.engine.isEmpty()
                ? RenderTaskRunner::tr("The voice \"%1\" is not installed on this machine.").arg(name)
                : RenderTaskRunner::tr("The voice \"%1\" (%2) is not installed on this machine.")
                      .arg(name, task.engine);
            return false;
        }
        service->setVoice(voice);
    }
    service->setRate(task.speed);
    service->setVolume(task.volume);
    service->setInterest(false, false);

    AudioJobParams params;
    params.text = prepared.text;
    params.audioFile = folder + u'/' + RenderWorkFolder::audioName(task.mp3);
    params.mp3 = task.mp3;
    params.encoder = Mp3Encoder::encoderProgram();
    // No help address: finding the manual would store its place in a profile,
    // and a task leaves the machine's profile alone.
    params.service = service.get();
    params.format = prepared.format;
    params.rules = prepared.rules;
    params.tags = task.tags;
    params.subtitles = task.subtitles;
    JobChannel channel;
    QStringList messages;
    QObject::connect(&channel, &JobChannel::message, &channel,
        [&messages](const QString& text, const QString&, PromptIcon) { messages << text.trimmed(); });
    const AudioJobResult made = AudioFileJob::run(params, channel);
    if (!made.created) {
        message = messages.join(u"; "_s);
        return false;
    }
    result.fingerprint = task.fingerprint;
    result.stats = made.stats;
    return true;
}

} // namespace

RenderTaskRunner::Outcome RenderTaskRunner::run(const QString& folder, int index, QString& message)
{
    const RenderWorkFolder work(folder);
    const std::optional<RenderPlan> plan = work.readPlan(&message);
    if (!plan)
        return Outcome::Failed;
    if (index < 0 || index >= int(plan->tasks.size())) {
        message = tr("The plan has no task %1: its tasks are 0 to %2.")
                      .arg(QString::number(index), QString::number(int(plan->tasks.size()) - 1));
        return Outcome::Failed;
    }
    const QString target = work.resultPath(index);
    if (exists(target)) {
        message = tr("Task %1 is already done.").arg(index);
        return Outcome::AlreadyDone;
    }
    const std::optional<Prepared> prepared = prepare(work, index, message);
    if (!prepared)
        return Outcome::Failed;
    if (prepared->task.chapter != plan->tasks[size_t(index)].chapter
        || prepared->task.fingerprint != plan->tasks[size_t(index)].fingerprint) {
        message = tr("%1 is damaged: it is not the task the plan lists.").arg(work.taskPath(index));
        return Outcome::Failed;
    }

    QDir().mkpath(work.resultsPath());
    QTemporaryDir scratch(privateTemplate(work, index));
    if (!scratch.isValid()) {
        message = tr("No folder can be made in %1: %2").arg(work.resultsPath(), scratch.errorString());
        return Outcome::Failed;
    }
    // Readable by whoever collects, as the folder around it is.
    QFile::setPermissions(scratch.path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    RenderResult result;
    QString error;
    if (!render(*prepared, scratch.path(), result, message))
        return Outcome::Failed;
    if (!RenderWorkFolder::writeResult(scratch.path(), result, &error)) {
        message = error;
        return Outcome::Failed;
    }
    // One rename puts the whole result in place; a result already there stays.
    if (::rename(QFile::encodeName(scratch.path()).constData(), QFile::encodeName(target).constData()) != 0) {
        if (errno == EEXIST || errno == ENOTEMPTY) {
            message = tr("Task %1 was done meanwhile by another run; this one's copy is dropped.").arg(index);
            return Outcome::AlreadyDone;
        }
        message = tr("The result of task %1 cannot be put in place: %2")
                      .arg(QString::number(index), QString::fromLocal8Bit(std::strerror(errno)));
        return Outcome::Failed;
    }
    scratch.setAutoRemove(false);
    message = tr("Task %1 done: chapter %2 \"%3\".")
                  .arg(QString::number(index), QString::number(prepared->task.chapter), prepared->task.tags.title);
    return Outcome::Rendered;
}
