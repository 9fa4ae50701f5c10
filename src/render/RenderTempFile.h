#pragma once

#include <QString>

#include <QtGlobal>

#include <functional>

// The temporary files of one audio creation, beside its audio file:
// "KELxxxx.tmp.lock" (whose lock marks the set as in use), "KELxxxx.tmp.wav"
// (the speech; "KELxxxx.tmp.wav.rf64" while it is carried over to RF64) and,
// for MP3 output, "KELxxxx.tmp.mp3" (the encoder's output until it replaces
// the audio file).
//
// The job holds an exclusive lock on the lock file for as long as it runs; the
// lock file is never renamed, so the lock stays whatever happens to the WAV.
// The WAV is only made once the lock is held, and the lock file records its
// owner process. A later job takes a set for the leftovers of a killed job
// only when its lock is free and, besides, its owner is known to be gone or
// (owner unknown, e.g. another machine) nothing in it changed for a minute:
// a lock alone is not enough on file systems where locks do nothing.
class RenderTempFile final
{
public:
    // Makes a fresh, locked set in the folder of `audioFile`; isValid() is
    // false when the folder cannot be written.
    explicit RenderTempFile(const QString& audioFile);
    // Removes the files.
    ~RenderTempFile();
    Q_DISABLE_COPY_MOVE(RenderTempFile)

    // Removes the files now; afterwards isValid() is false.
    void remove();

    bool isValid() const { return m_lockFd >= 0; }
    QString wavPath() const { return m_wavPath; }
    QString mp3Path() const;

    // Removes the temporary files that killed jobs left in `folder`; files of
    // a running job and files that are not ours stay. Returns how many sets
    // went.
    static int removeStale(const QString& folder);

    // For tests: called between making the lock file and locking it.
    static void setBeforeLockHook(std::function<void()> hook);

private:
    bool claim(const QString& base);

    QString m_base;
    QString m_wavPath;
    int m_lockFd = -1;
};
