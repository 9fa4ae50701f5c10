#include "gui/shell/EventHook.h"

#include <QEvent>
#include <QHash>
#include <QObject>
#include <QWidget>

#include <memory>

namespace {

// The event now being handled, with its window; saved and restored around
// each dispatch, so a hook that sends another event to the window meanwhile
// still finds its own afterwards.
struct CurrentMessage
{
    QObject* window = nullptr;
    QEvent* event = nullptr;
    bool delivered = false; // the window's own handling has run
};

thread_local CurrentMessage t_current;

} // namespace

// The one event filter that every hooked window gets: it hands each event to
// the window's last hook. Process-wide, made on first use.
class EventHookDispatcher final : public QObject
{
public:
    static EventHookDispatcher& instance()
    {
        static const std::unique_ptr<EventHookDispatcher> instance(new EventHookDispatcher);
        return *instance;
    }

    QHash<const QObject*, EventHook*> hooks;

    void watch(QWidget* window)
    {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, &EventHookDispatcher::windowDestroyed);
    }

    void release(QWidget* window)
    {
        window->removeEventFilter(this);
        disconnect(window, &QObject::destroyed, this, &EventHookDispatcher::windowDestroyed);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        EventHook* hook = hooks.value(watched);
        if (!hook)
            return false;
        const CurrentMessage saved = t_current;
        t_current = {watched, event, false};
        const bool handled = hook->windowProc(event);
        const bool delivered = t_current.delivered;
        t_current = saved;
        // Once the window's own handling ran, Qt must not run it a second time.
        return delivered || handled;
    }

private:
    EventHookDispatcher() = default;

    // The window is gone: every hook on it forgets it.
    void windowDestroyed(QObject* window)
    {
        EventHook* hook = hooks.take(window);
        while (hook) {
            EventHook* next = hook->m_next;
            hook->m_window = nullptr;
            hook->m_next = nullptr;
            hook = next;
        }
    }
};

EventHook::~EventHook()
{
    unhook();
}

EventHook* EventHook::firstHookOf(const QObject* window)
{
    return EventHookDispatcher::instance().hooks.value(window);
}

void EventHook::hookWindow(QWidget* window)
{
    unhook();
    if (!window)
        return;
    EventHookDispatcher& dispatcher = EventHookDispatcher::instance();
    m_next = dispatcher.hooks.value(window);
    dispatcher.hooks.insert(window, this);
    m_window = window;
    if (!m_next)
        dispatcher.watch(window);
}

void EventHook::unhook()
{
    if (!m_window)
        return;
    EventHookDispatcher& dispatcher = EventHookDispatcher::instance();
    EventHook* first = dispatcher.hooks.value(m_window);
    if (first == this) {
        if (m_next) {
            dispatcher.hooks.insert(m_window, m_next);
        } else {
            dispatcher.hooks.remove(m_window);
            dispatcher.release(m_window);
        }
    } else {
        for (EventHook* hook = first; hook; hook = hook->m_next) {
            if (hook->m_next == this) {
                hook->m_next = m_next;
                break;
            }
        }
    }
    m_window = nullptr;
    m_next = nullptr;
}

bool EventHook::windowProc(QEvent* event)
{
    return passOn(event);
}

bool EventHook::passOn(QEvent* event)
{
    if (m_next)
        return m_next->windowProc(event);
    if (!m_window)
        return false;
    // The window's own handling. QObject::event is public, QWidget's override
    // is not: call it through the base.
    QObject* window = m_window;
    const bool result = window->event(event);
    if (t_current.event == event)
        t_current.delivered = true;
    return result;
}

bool EventHook::passOn()
{
    return t_current.event ? passOn(t_current.event) : false;
}

QEvent* EventHook::currentEvent()
{
    return t_current.event;
}
