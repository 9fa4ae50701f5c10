#pragma once

#include <QIcon>
#include <QList>
#include <QtGlobal>

class QWidget;

// The frames of the main window's animated icon and the one now shown.
class AnimatedIcon final
{
    Q_DISABLE_COPY_MOVE(AnimatedIcon)

public:
    AnimatedIcon() = default;
    ~AnimatedIcon() = default;

    void setFrames(const QList<QIcon>& frames);

    // Shows the next frame on `window` (the first step shows frame 0); does
    // nothing while no frames are loaded.
    void step(QWidget* window);

    int frameCount() const { return static_cast<int>(m_frames.size()); }
    int currentIndex() const { return m_index; }
    QIcon currentIcon() const { return m_current; }

private:
    QList<QIcon> m_frames;
    int m_index = -1;
    QIcon m_current;
};
