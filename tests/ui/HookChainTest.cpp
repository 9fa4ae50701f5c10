#include "gui/shell/EventHook.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QEvent::Type kProbe = static_cast<QEvent::Type>(QEvent::User + 40);

// A window that notes when its own handling sees the probe.
class ProbeWindow final : public QWidget
{
public:
    explicit ProbeWindow(QStringList& log)
        : m_log(log)
    {
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == kProbe) {
            m_log.append(u"window"_s);
            return true;
        }
        return QWidget::event(event);
    }

private:
    QStringList& m_log;
};

// A hook that notes the probe and passes it on, or keeps it.
class ProbeHook final : public EventHook
{
public:
    ProbeHook(QString name, QStringList& log, bool keep = false)
        : m_name(std::move(name))
        , m_log(log)
        , m_keep(keep)
    {
    }

protected:
    bool windowProc(QEvent* event) override
    {
        if (event->type() != kProbe)
            return passOn(event);
        m_log.append(m_name);
        return m_keep ? true : passOn();
    }

private:
    QString m_name;
    QStringList& m_log;
    bool m_keep;
};

QStringList probe(QWidget& window, QStringList& log)
{
    log.clear();
    QEvent probe(kProbe);
    QCoreApplication::sendEvent(&window, &probe);
    return log;
}

} // namespace

TEST(HookChainTest, LastHookSeesTheEventFirstAndPassesItDown)
{
    QStringList log;
    ProbeWindow window(log);
    ProbeHook first(u"first"_s, log), second(u"second"_s, log), third(u"third"_s, log);
    first.hookWindow(&window);
    second.hookWindow(&window);
    third.hookWindow(&window);
    EXPECT_EQ(EventHook::firstHookOf(&window), &third);
    // The window's own handling runs once, at the end of the chain.
    EXPECT_EQ(probe(window, log), (QStringList {u"third"_s, u"second"_s, u"first"_s, u"window"_s}));

    // Unhooking from the middle takes the hook out of the chain.
    second.hookWindow(nullptr);
    EXPECT_FALSE(second.isHooked());
    EXPECT_EQ(probe(window, log), (QStringList {u"third"_s, u"first"_s, u"window"_s}));

    // Unhooking the last one makes the one before it the first.
    third.hookWindow(nullptr);
    EXPECT_EQ(EventHook::firstHookOf(&window), &first);
    EXPECT_EQ(probe(window, log), (QStringList {u"first"_s, u"window"_s}));

    // With no hook left the window handles its events alone.
    first.hookWindow(nullptr);
    EXPECT_EQ(EventHook::firstHookOf(&window), nullptr);
    EXPECT_EQ(probe(window, log), QStringList {u"window"_s});

    // Hooking again after everything was removed works as the first time.
    second.hookWindow(&window);
    EXPECT_EQ(probe(window, log), (QStringList {u"second"_s, u"window"_s}));
}

TEST(HookChainTest, HookThatKeepsAnEventStopsTheChain)
{
    QStringList log;
    ProbeWindow window(log);
    ProbeHook lower(u"lower"_s, log), keeper(u"keeper"_s, log, true);
    lower.hookWindow(&window);
    keeper.hookWindow(&window);
    EXPECT_EQ(probe(window, log), QStringList {u"keeper"_s});
}

TEST(HookChainTest, HooksOnTwoWindowsStaySeparateAndMoving)
{
    QStringList log;
    ProbeWindow one(log), two(log);
    ProbeHook a(u"a"_s, log), b(u"b"_s, log);
    a.hookWindow(&one);
    b.hookWindow(&two);
    EXPECT_EQ(probe(one, log), (QStringList {u"a"_s, u"window"_s}));
    EXPECT_EQ(probe(two, log), (QStringList {u"b"_s, u"window"_s}));
    // Hooking a second window first leaves the first.
    a.hookWindow(&two);
    EXPECT_EQ(probe(one, log), QStringList {u"window"_s});
    EXPECT_EQ(probe(two, log), (QStringList {u"a"_s, u"b"_s, u"window"_s}));
}

// GCC's optimiser follows the hook's inlined unhooking into the freed window
// and warns, though the hook was released when the window died (which is what
// this test checks at run time).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
TEST(HookChainTest, DestroyedWindowReleasesItsHooks)
{
    QStringList log;
    auto window = std::make_unique<ProbeWindow>(log);
    // Kept as a number: the window's address is only compared after it is gone.
    const auto address = reinterpret_cast<quintptr>(window.get());
    auto first = std::make_unique<ProbeHook>(u"first"_s, log);
    ProbeHook second(u"second"_s, log);
    first->hookWindow(window.get());
    second.hookWindow(window.get());
    window.reset();
    EXPECT_FALSE(first->isHooked());
    EXPECT_FALSE(second.isHooked());
    EXPECT_EQ(EventHook::firstHookOf(reinterpret_cast<const QWidget*>(address)), nullptr);
    first.reset(); // unhooking after the window is gone is harmless

    // A hook that dies first leaves the rest of the chain working.
    ProbeWindow other(log);
    auto shortLived = std::make_unique<ProbeHook>(u"short"_s, log);
    second.hookWindow(&other);
    shortLived->hookWindow(&other);
    shortLived.reset();
    EXPECT_EQ(probe(other, log), (QStringList {u"second"_s, u"window"_s}));
}
#pragma GCC diagnostic pop
