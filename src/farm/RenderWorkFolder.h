#pragma once

#include "audio/AudioTags.h"
#include "library/RenderStatistics.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One chapter's render as the work folder carries it to another machine:
// everything "render" hands its worker, and the fingerprint of the record the
// audio will get (RenderFingerprint::key).
struct RenderTask
{
    int index = -1; // in the plan
    int chapter = -1; // in the book
    QString voice; // as the chapter names it; empty: the default voice
    // The voice that name stood for where the plan was made, so that every
    // machine speaks with that one whatever its language; empty: unknown.
    QString voiceFound;
    QString engine; // of that voice (for messages)
    QString quality; // the audio quality's text
    int speed = 0;
    int volume = 100;
    bool mp3 = false;
    AudioTags tags;
    QByteArray rules; // the rule file the worker gets; empty: none
    QStringList subtitles; // "srt", "vtt", "lrc"
    QByteArray textSha256; // hex, of the text copy's bytes
    QByteArray fingerprint;
};

// What the plan file lists: the book and each task's chapter and fingerprint.
struct RenderPlan
{
    struct Entry
    {
        int chapter = -1;
        QString title;
        QByteArray fingerprint;
    };
    QString book; // its title
    std::vector<Entry> tasks; // by index
};

// What a finished task left beside its audio.
struct RenderResult
{
    QByteArray fingerprint;
    RenderStatistics stats;
};

// The layout and file formats of a render work folder:
//   plan.json            the plan
//   tasks/N.json, N.txt  task N and a copy of its chapter's text file
//   results/N/           task N's audio, companions and result.json
//   README.txt           how to run the tasks
// Every name is made here from an index; nothing read from the folder names a
// path. What is read is checked: the folder may come from anywhere.
class RenderWorkFolder final
{
    Q_DECLARE_TR_FUNCTIONS(RenderWorkFolder)

public:
    static constexpr int kVersion = 1;

    explicit RenderWorkFolder(const QString& folder);

    QString folder() const { return m_folder; }
    QString planPath() const;
    QString readmePath() const;
    QString taskPath(int index) const;
    QString textPath(int index) const;
    QString resultsPath() const;
    QString resultPath(int index) const;
    // The files of a result folder; `mp3` picks the audio's extension.
    static QString audioName(bool mp3);
    static QString resultFileName();

    // Writes through the save helper; false with `error` filled.
    bool writePlan(const RenderPlan& plan, QString* error) const;
    bool writeTask(const RenderTask& task, const QByteArray& text, QString* error) const;
    static bool writeResult(const QString& resultFolder, const RenderResult& result, QString* error);

    std::optional<RenderPlan> readPlan(QString* error) const;
    // Task `index`, its text copy checked against its checksum.
    std::optional<RenderTask> readTask(int index, QByteArray* text, QString* error) const;
    std::optional<RenderResult> readResult(int index, QString* error) const;

private:
    QString m_folder;
};
