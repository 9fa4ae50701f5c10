#pragma once

#include <QString>

#include <QtGlobal>

// The temporary files of one audio creation, beside its audio file:
// "KELxxxx.tmp.wav" (the speech) and, for MP3 output, "KELxxxx.tmp.mp3" (the
// encoder's output until it replaces the audio file).
//
// The job holds an exclusive lock on its WAV for as long as it runs. A later
// job can then tell the leftovers of a killed one (unlocked) from the files of
// a running one, in this process or another; the kernel drops the lock of a
// killed process.
class RenderTempFile final
{
public:
    // Makes a fresh, locked WAV in the folder of `audioFile`; isValid() is
    // false when the folder cannot be written.
    explicit RenderTempFile(const QString& audioFile);
    // Removes both files.
    ~RenderTempFile();
    Q_DISABLE_COPY_MOVE(RenderTempFile)

    // Removes both files now; afterwards isValid() is false.
    void remove();

    bool isValid() const { return m_lockFd >= 0; }
    QString wavPath() const { return m_wavPath; }
    QString mp3Path() const;

    // Removes the temporary files that killed jobs left in `folder`; files a
    // running job holds and files that are not ours stay. Returns how many
    // WAV files went.
    static int removeStale(const QString& folder);

private:
    QString m_wavPath;
    int m_lockFd = -1;
};
