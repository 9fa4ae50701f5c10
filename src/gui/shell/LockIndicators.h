#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;

// The status bar's "CAP", "NUM" and "SCRL" panes. Each shows its text while
// its lock key is on. The lock states come from the keyboard lights the kernel
// publishes under /sys/class/leds, which follow the keyboard whatever the
// window system; without such lights the panes stay blank.
class LockIndicators final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LockIndicators)

public:
    explicit LockIndicators(QWidget* parent = nullptr, const QString& ledsFolder = QStringLiteral("/sys/class/leds"));
    ~LockIndicators() override = default;

    // Reads the lights again and updates the panes.
    void refresh();

    bool isCapsOn() const { return m_caps; }
    bool isNumOn() const { return m_num; }
    bool isScrollOn() const { return m_scroll; }

    QLabel* capsPane() const { return m_capsPane; }
    QLabel* numPane() const { return m_numPane; }
    QLabel* scrollPane() const { return m_scrollPane; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    bool anyLightOn(const QString& suffix) const;

    QString m_ledsFolder;
    QLabel* m_capsPane;
    QLabel* m_numPane;
    QLabel* m_scrollPane;
    bool m_caps = false;
    bool m_num = false;
    bool m_scroll = false;
};
