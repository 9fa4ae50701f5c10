/*
 * Implements the speech controller: it creates the speech service and its playback device on
 * demand, passes the user's voice, quality, rate, volume and pronunciation choices to the service,
 * and speaks each text as a numbered request. The service's notify callback posts one custom event
 * per queued speech event, and customEvent turns each into wordReached or finished on the engine's
 * thread, adding the offset kept for the request in m_offsets. Jobs go to a JobRunner; adopt()
 * keeps the last job and copies its statistics and outcome as it reports them.
 */
#include "render/VoiceEngine.h"

#include "audio/AudioFormat.h"
#include "audio/Mp3Encoder.h"
#include "audio/PlaybackStream.h"
#include "library/Document.h"
#include "render/JobChannel.h"
#include "render/JobRunner.h"
#include "synthesis/SpeechService.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Object name that every log entry of this engine is filed under.
const QString kObject = u"VoiceEngine"_s;

// The engines alive (their thread), so that a window finds the one its
// document owns without casting the document's interface back.
std::vector<VoiceEngine*>& liveEngines()
{
    // Built on first use; the constructor adds each engine and the destructor removes it, so the
    // list holds only engines not yet destroyed.
    static std::vector<VoiceEngine*> engines;
    return engines;
}

} // namespace

VoiceEngine::VoiceEngine(EventLog log)
    : m_log(log)
    , m_jobs(std::make_unique<JobRunner>())
{
    liveEngines().push_back(this);
}

VoiceEngine* VoiceEngine::ofDocument(const Document& document)
{
    const AbstractVoiceEngine* owned = document.voiceEngine();
    for (VoiceEngine* engine : liveEngines()) {
        // The comparison is made on AbstractVoiceEngine pointers, whose address can differ from
        // the VoiceEngine one under multiple inheritance; a document without an engine matches
        // none.
        if (owned != nullptr && static_cast<const AbstractVoiceEngine*>(engine) == owned)
            return engine;
    }
    return nullptr;
}

VoiceEngine::~VoiceEngine()
{
    // Removed from the list first, so ofDocument never returns an engine that is being torn down.
    std::erase(liveEngines(), this);
    if (m_service)
        m_service->purge();
    m_jobs.reset(); // joins a worker still finishing
    // The service is destroyed after the runner because jobs were handed its raw pointer.
    m_service.reset();
    m_audioDevice.reset();
}

QEvent::Type VoiceEngine::speechNotifyEventType()
{
    // Registered only once; Qt returns User + 1 if that type is free and another unused type
    // otherwise.
    static const auto type = QEvent::Type(QEvent::registerEventType(QEvent::User + 1));
    return type;
}

bool VoiceEngine::createVoice()
{
    if (m_service)
        return true;
    m_service = SpeechService::create();
    if (!m_service)
        return false;
    m_audioDevice = PlaybackStream::createDefault(AudioFormat(m_service->nativeSampleRate(), 1));
    // Installed voices that cannot be used are left out of the lists; the log says why.
    for (const QString& problem : m_service->problems())
        m_log.logEvent(kObject, u"Voices"_s, problem);
    // One notification per queued event, handled on this object's thread.
    m_service->setNotifyCallback([this] { QCoreApplication::postEvent(this, new QEvent(speechNotifyEventType())); });
    return true;
}

bool VoiceEngine::hasRunningJob() const
{
    return m_currentJob != nullptr;
}

bool VoiceEngine::reloadVoices()
{
    // m_currentJob is a QPointer, so it becomes null once the runner deletes the job's channel.
    if (m_currentJob)
        return false;
    // Rate and volume are read before teardown so that the new service keeps them; without a
    // service, 0 and 100 are used.
    const int rate = m_service ? m_service->rate() : 0;
    const int volume = m_service ? m_service->volume() : 100;
    if (m_service)
        m_service->purge();
    // A worker that is still running, such as a cancelled one, ends before the service it was
    // given is destroyed.
    m_jobs->wait();
    m_offsets.clear();
    m_service.reset();
    m_audioDevice.reset();
    if (!createVoice())
        return false;
    m_service->setRate(rate);
    m_service->setVolume(volume);
    m_service->setInterest(true, true);
    emit voicesChanged();
    return true;
}

QList<VoiceEngine::VoiceChoice> VoiceEngine::voices() const
{
    QList<VoiceChoice> choices;
    if (m_service) {
        for (const auto& voice : m_service->voices())
            choices.append({voice->name, voice->id});
    }
    return choices;
}

bool VoiceEngine::prepareVoice()
{
    if (!m_service)
        return false;
    const std::shared_ptr<AudioStream> output = m_service->defaultOutput();
    if (!output || !output->format().isValid())
        return false;
    if (!m_audioDevice)
        m_audioDevice = PlaybackStream::createDefault(output->format());
    m_service->setInterest(true, true);
    return true;
}

void VoiceEngine::applyVoice(const QString& voiceId)
{
    if (!m_service)
        return;
    // An empty id gives a null token, which is the service's default; choosing the voice that is
    // already set returns without purging, so speech goes on.
    const VoiceToken* token = voiceId.isEmpty() ? nullptr : m_service->voiceById(voiceId);
    if (token == m_service->voice())
        return;
    m_service->purge();
    m_service->setVoice(token);
}

void VoiceEngine::applyAudioQuality(int formatNumber)
{
    if (!m_service)
        return;
    // Unknown format numbers are ignored, and so is a format the device refuses.
    if (const std::optional<AudioFormat> format = AudioFormat::fromFormatNumber(formatNumber))
        setAudioFormat(*format);
}

bool VoiceEngine::setAudioFormat(AudioFormat format)
{
    return m_audioDevice && m_audioDevice->setFormat(format);
}

AudioFormat VoiceEngine::audioFormat() const
{
    return m_audioDevice ? m_audioDevice->format() : AudioFormat();
}

void VoiceEngine::setRate(int rate)
{
    if (!m_service || !m_service->setRate(rate))
        m_log.logEvent(kObject, u"OnHScroll"_s, u"Errr changing the volume"_s);
}

void VoiceEngine::setVolume(int volume)
{
    if (!m_service || !m_service->setVolume(volume))
        m_log.logEvent(kObject, u"OnHScroll"_s, u"Errr changing the volume"_s);
}

SpeechResult VoiceEngine::speak(const QString& text, int offset)
{
    SpeechResult result;
    if (!m_service) {
        result.failure = SpeechFailure::NoVoice;
        return result;
    }
    // Rules that would make the text too long to speak are named, and nothing is said.
    if (m_rules && !m_rules->apply(text, &result.detail)) {
        result.failure = SpeechFailure::RulesTooLong;
        return result;
    }
    const qint64 request = m_service->speak(text, m_audioDevice, m_rules);
    if (request < 0 || m_service->resume() < 0) {
        result.failure = SpeechFailure::SpeakingFailed;
        return result;
    }
    // The offset is kept until the request's end: with speak(text, 120), a word at 7 in text is
    // reported at 127.
    m_offsets[request] = offset;
    result.request = request;
    return result;
}

// Empty rules are stored as null so that speak skips them; each call makes a new immutable copy.
void VoiceEngine::setPronunciationRules(const PronunciationRules& rules)
{
    // Shared with the requests already queued, which keep the rules they were given.
    m_rules = rules.isEmpty() ? nullptr : std::make_shared<const PronunciationRules>(rules);
}

void VoiceEngine::stop()
{
    // Stopping speech also stops the job this engine started last, if it still
    // runs: cancelled first, so that it cannot keep the audio the purge cuts off.
    if (m_currentJob)
        m_currentJob->cancel();
    if (m_service)
        m_service->purge();
    else
        m_log.logEvent(kObject, u"Stop"_s, u"Errr Stopping the device"_s);
    // Word events of purged requests that still arrive fall back to offset 0.
    m_offsets.clear();
    // createAudioFile reads this flag to leave out its first progress report.
    m_stoppedBeforeJob = true;
    emit stopped();
}

bool VoiceEngine::playWave(const QString& path)
{
    if (m_service && m_service->speakWaveFile(path, m_audioDevice) >= 0)
        return true;
    m_log.logEvent(kObject, u"PlayWave"_s, u"Error stopping the speech engines."_s);
    return false;
}

void VoiceEngine::handleSpeechEvent()
{
    if (!m_service)
        return;
    // One event is taken per notification, matching the one event posted for each queued event.
    const std::optional<SpeechEvent> event = m_service->takeEvent();
    if (!event)
        return;
    const qint64 request = qint64(event->itemId);
    const auto found = m_offsets.find(request);
    switch (event->id) {
    case SpeechEventId::EndInputStream:
        // finished is emitted even for a request that has no offset left, as after stop().
        if (found != m_offsets.end())
            m_offsets.erase(found);
        emit finished(request);
        return;
    case SpeechEventId::WordBoundary: {
        const int offset = found != m_offsets.end() ? found->second : 0;
        emit wordReached(request, offset + event->wordPos, event->wordLen);
        return;
    }
    }
}

void VoiceEngine::customEvent(QEvent* event)
{
    if (event->type() != speechNotifyEventType()) {
        QObject::customEvent(event);
        return;
    }
    handleSpeechEvent();
}

void VoiceEngine::adopt(JobChannel* job)
{
    m_currentJob = job;
    // With this as the context object, the lambdas run on the engine's thread even when the worker
    // emits the signals.
    connect(job, &JobChannel::statsChanged, this, [this](const RenderStatistics& stats) { m_stats = stats; });
    connect(job, &JobChannel::finished, this, [this](bool created) { m_audioCreated = created; });
}

void VoiceEngine::createAudioFile(JobChannel* channel, AudioFileOrder order)
{
    adopt(channel);
    // Unless the user stopped speech since the last job (as the Chapter page
    // does first), the start is shown.
    if (!m_stoppedBeforeJob)
        emit channel->progress(5);
    m_stoppedBeforeJob = false;

    AudioJobParams params;
    params.text = std::move(order.text);
    params.audioFile = order.audioFile;
    params.mp3 = order.format == OutputFormat::Mp3;
    params.encoder = Mp3Encoder::encoderProgram();
    params.helpAddress = Mp3Encoder::helpAddress();
    // This is a raw pointer; the destructor destroys the runner before the service.
    params.service = m_service.get();
    params.format = audioFormat();
    params.rules = m_rules;
    params.tags = order.tags;
    params.subtitles = order.subtitleFormats;
    // These are reset before the job starts, so a job that never reports its end leaves false and
    // empty figures.
    m_audioCreated = false;
    m_stats.reset();
    m_stats.sz_txt = qint32(params.text.size());
    m_jobs->startCreateAudioFile(channel, std::move(params));
}

void VoiceEngine::readAloud(JobChannel* channel)
{
    adopt(channel);
    m_stoppedBeforeJob = false;
    // Reading aloud leaves the statistics and audioCreated of the last audio creation as they
    // were.
    m_jobs->startReadAloud(channel, m_service.get());
}

void VoiceEngine::cancelJob(JobChannel* job)
{
    if (job != nullptr)
        job->cancel();
    stop();
}

void VoiceEngine::waitForJobs()
{
    m_jobs->wait();
}
