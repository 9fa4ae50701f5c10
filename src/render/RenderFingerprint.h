#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct Chapter;
class PronunciationRules;

// What a chapter's audio was made from: its text and the voice, quality,
// speed, volume, format and pronunciation rules it was spoken with.
struct RenderSettings
{
    QString text;
    QString voice; // the voice's name; empty when any voice will do
    QString voiceId; // the synthesiser's name for it (recorded only)
    int speed = 0;
    int volume = 100;
    int sampleRate = 0;
    int channels = 0;
    bool mp3 = false;
    QByteArray rules; // the pronunciation rules' fingerprint; empty: none
};

// Records, beside each audio file the program makes, what it was made from:
// a small "<audio file>.render" file written once the audio is complete. A
// chapter's audio is up to date when the audio exists, is the very file that
// was recorded (same size and time) and was made from the same text and
// settings. An interrupted creation leaves the audio file and its record as
// they were, so a changed chapter stays out of date.
class RenderFingerprint final
{
public:
    static QString sidecarPath(const QString& audioFile);

    // Writes the record of the just completed `audioFile`; false when it could
    // not be saved (the audio then simply counts as out of date).
    static bool record(const QString& audioFile, const RenderSettings& settings);
    // Whether `audioFile` exists and its record matches `settings`.
    static bool matches(const QString& audioFile, const RenderSettings& settings);
    // Whether the record kept in `recordFile` was made for `audioFile` as it is
    // now, from `settings` (audio made elsewhere, before it is moved in).
    static bool describes(const QString& recordFile, const QString& audioFile, const RenderSettings& settings);
    // Gives `audioFile`, moved in from elsewhere, the record that `recordFile`
    // kept for it there, stamped with the file as it is now; false when that
    // record is not one of ours or the new one could not be saved.
    static bool adopt(const QString& recordFile, const QString& audioFile);
    // A fingerprint of everything the record compares except the audio file
    // itself: equal keys mean audio made from the one is up to date for the other.
    static QByteArray key(const RenderSettings& settings);
    // The id of the voice the audio file was recorded as made with; empty when there is no record.
    static QString recordedVoiceId(const QString& audioFile);
    // Drops the audio file's record, so that the audio counts as out of date.
    static void forget(const QString& audioFile);

    // What the chapter asks for: its text file's text and its settings, read as
    // the Chapter page and "render" read them. False when its text or audio file
    // is not named or the text cannot be read.
    static bool settingsFor(const Chapter& chapter, RenderSettings& settings);
    // What the record of audio made from `text` with `rules` names them by.
    static QByteArray rulesFor(const PronunciationRules& rules, const QString& text);
    // The chapter's audio exists and is up to date (made with `rules`, as their
    // fingerprint for the chapter's text tells), and so are the subtitle files
    // of the given formats ("srt", "vtt", "lrc"): made with it.
    static bool isUpToDate(const Chapter& chapter, const PronunciationRules& rules, const QStringList& subtitles = {});
};
