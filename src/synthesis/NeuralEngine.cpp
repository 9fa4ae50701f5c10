#include "synthesis/NeuralEngine.h"

#include "synthesis/NeuralModel.h"
#include "synthesis/NeuralRuntime.h"
#include "synthesis/SentenceSplitter.h"

#include <QCoreApplication>
#include <QThread>
#include <QtDebug>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

NeuralEngine::NeuralEngine() = default;
NeuralEngine::~NeuralEngine() = default;

QString NeuralEngine::name() const
{
    return QLatin1String(kName);
}

bool NeuralEngine::start(QString*)
{
    m_voices = NeuralVoice::installed(&m_problems);
    if (m_voices.empty())
        return true;
    QString error;
    if (NeuralRuntime::instance(&error) == nullptr) {
        m_problems << error;
        m_voices.clear();
    }
    return true;
}

std::vector<VoiceToken> NeuralEngine::voices() const
{
    std::vector<VoiceToken> tokens;
    for (const NeuralVoice& voice : m_voices) {
        for (int speaker = 0; speaker < voice.voiceCount(); ++speaker)
            tokens.push_back({name(), voice.voiceId(speaker), voice.voiceName(speaker), voice.voiceLanguage(speaker),
                voice.sampleRate, true});
    }
    return tokens;
}

float NeuralEngine::speedFor(int rate)
{
    return float(std::pow(3.0, std::clamp(rate, -10, 10) / 10.0));
}

bool NeuralEngine::loadModel(const QString& voiceId)
{
    // The model's folder and speaker of the voice (a Kokoro model's speakers are voices of their own).
    const NeuralVoice* voice = nullptr;
    int speaker = 0;
    for (const NeuralVoice& known : m_voices) {
        for (int index = 0; index < known.voiceCount() && voice == nullptr; ++index) {
            if (known.voiceId(index) == voiceId) {
                voice = &known;
                speaker = index;
            }
        }
    }
    if (voice == nullptr)
        return false;
    // Another speaker of the loaded model needs no second copy of it.
    if (m_model && m_model->voice().id == voice->id
        && NeuralModel::speakerSettings(m_model->voice(), m_model->speaker())
            == NeuralModel::speakerSettings(*voice, speaker)) {
        m_model->setSpeaker(speaker);
        return true;
    }
    m_model.reset(); // one model in memory at a time
    // The runtime ends the process on a broken model: only a model unchanged
    // since its check is loaded, even if it changed after the program started.
    if (!NeuralVoice::checked(voice->folder)) {
        qWarning().noquote() << QCoreApplication::translate(
            "NeuralEngine", "The neural voice \"%1\" has changed since it was installed; install it again.")
                                    .arg(voice->name);
        return false;
    }
    QString error;
    // Half the cores at most: the window, the audio output and other jobs need the rest.
    m_model = NeuralModel::load(*voice, std::clamp(QThread::idealThreadCount() / 2, 1, 4), &error, speaker);
    if (!m_model)
        qWarning().noquote() << error;
    return m_model != nullptr;
}

bool NeuralEngine::synthesize(const QString& text, const VoiceToken& voice, int rate, SynthesisSink& sink)
{
    if (!loadModel(voice.id))
        return false;
    const float speed = speedFor(rate);
    quint64 spoken = 0; // samples of this text so far
    std::vector<float> audio;
    std::vector<qint16> pcm;
    for (const TextSegment& segment : splitIntoSegments(text)) {
        audio.clear();
        const bool complete = m_model->generate(
            text.mid(segment.position, segment.length), speed, [&audio, &sink](const float* samples, qsizetype count) {
                if (sink.isAborted())
                    return false; // Stop is heard within the sentence
                audio.insert(audio.end(), samples, samples + count);
                return true;
            });
        if (sink.isAborted())
            return true;
        if (!complete)
            return false;
        const std::vector<quint64> offsets = segment.wordOffsets(audio.size());
        for (size_t i = 0; i < segment.words.size(); ++i)
            sink.wordStarts(segment.words[i].position, segment.words[i].length, spoken + offsets[i]);
        pcm.resize(audio.size());
        std::transform(audio.begin(), audio.end(), pcm.begin(),
            [](float sample) { return qint16(std::lrint(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)); });
        // A refused write is the output's own failure, which it reports.
        if (!pcm.empty() && !sink.writeAudio(pcm.data(), qsizetype(pcm.size())))
            return true;
        spoken += audio.size();
    }
    return true;
}
