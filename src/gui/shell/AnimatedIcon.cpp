/*
 * Steps through the loaded icon frames in order, wrapping back to frame 0 after the last, and
 * shows each one on the given window.
 */
#include "gui/shell/AnimatedIcon.h"

#include <QWidget>

void AnimatedIcon::setFrames(const QList<QIcon>& frames)
{
    m_frames = frames;
    m_index = -1;
}

void AnimatedIcon::step(QWidget* window)
{
    if (m_frames.isEmpty())
        return;
    ++m_index;
    if (m_index >= frameCount())
        m_index = 0;
    m_current = m_frames.at(m_index);
    if (window)
        window->setWindowIcon(m_current);
}
