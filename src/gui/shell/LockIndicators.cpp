/*
 * Three sunken labels in a row show the lock keys' states, read from the brightness files of the
 * lights folder. refresh() runs once at construction and then every 300 ms on the widget's timer;
 * it sets the three flags and updates each label's text and accessible description.
 */
#include "gui/shell/LockIndicators.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRefreshMs = 300;

QLabel* makePane(const QString& text, const QString& accessibleName, QWidget* parent)
{
    auto* pane = new QLabel(parent);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setAlignment(Qt::AlignCenter);
    pane->setAccessibleName(accessibleName);
    // The minimum width fits the text plus 12 pixels, so a blank pane keeps its size when the key
    // goes off.
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(text) + 12);
    pane->setProperty("indicatorText", text);
    return pane;
}

void showState(QLabel* pane, bool on)
{
    // The text is kept in a property, so an off pane can be blank and its text restored later.
    pane->setText(on ? pane->property("indicatorText").toString() : QString());
    pane->setAccessibleDescription(on ? QCoreApplication::translate("LockIndicators", "on")
                                      : QCoreApplication::translate("LockIndicators", "off"));
}

} // namespace

LockIndicators::LockIndicators(QWidget* parent, const QString& ledsFolder)
    : QWidget(parent)
    , m_ledsFolder(ledsFolder)
    , m_capsPane(makePane(tr("CAP"), tr("Caps Lock"), this))
    , m_numPane(makePane(tr("NUM"), tr("Num Lock"), this))
    , m_scrollPane(makePane(tr("SCRL"), tr("Scroll Lock"), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_capsPane);
    layout->addWidget(m_numPane);
    layout->addWidget(m_scrollPane);
    refresh();
    startTimer(kRefreshMs);
}

bool LockIndicators::anyLightOn(const QString& suffix) const
{
    const QDir folder(m_ledsFolder);
    // A light named like input3::capslock matches the pattern; with several keyboards, one lit
    // light is enough.
    const QStringList lights = folder.entryList({u"*::"_s + suffix}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& light : lights) {
        QFile brightness(folder.filePath(light + u"/brightness"_s));
        if (!brightness.open(QIODevice::ReadOnly))
            continue;
        // A brightness such as "1\n" reads as 1 and counts as on; text that is not a number reads
        // as 0, off, and an unreadable file is skipped.
        if (brightness.readAll().trimmed().toInt() > 0)
            return true;
    }
    return false;
}

void LockIndicators::refresh()
{
    m_caps = anyLightOn(u"capslock"_s);
    m_num = anyLightOn(u"numlock"_s);
    m_scroll = anyLightOn(u"scrolllock"_s);
    showState(m_capsPane, m_caps);
    showState(m_numPane, m_num);
    showState(m_scrollPane, m_scroll);
}

void LockIndicators::timerEvent(QTimerEvent*)
{
    refresh();
}
