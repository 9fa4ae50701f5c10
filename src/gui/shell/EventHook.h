#pragma once

#include <QtGlobal>

class QEvent;
class QObject;
class QWidget;

// A hook on a window's events. Several hooks can sit on one window: the one
// installed last sees each event first, and its default handling passes the
// event on to the hook installed before it, and from the first hook to the
// window's own handling. Hooks live on the user-interface thread.
class EventHook
{
    Q_DISABLE_COPY_MOVE(EventHook)

public:
    EventHook() = default;
    virtual ~EventHook();

    // Installs the hook on `window`, or removes it with nullptr. Installing on
    // a second window first removes it from the first.
    void hookWindow(QWidget* window);

    QWidget* hookedWindow() const { return m_window; }
    bool isHooked() const { return m_window != nullptr; }

    // The hook that sees `window`'s events first, or nullptr.
    static EventHook* firstHookOf(const QObject* window);

protected:
    // Handles one event of the hooked window; true when it was handled. The
    // default passes it down the chain.
    virtual bool windowProc(QEvent* event);

    // Passes `event` to the next hook, or to the window's own handling when
    // this is the first hook.
    bool passOn(QEvent* event);

    // Passes the event now being handled on the same way.
    bool passOn();

    // The event now being handled on this thread, or nullptr.
    static QEvent* currentEvent();

private:
    friend class EventHookDispatcher;

    void unhook();

    QWidget* m_window = nullptr;
    EventHook* m_next = nullptr;
};
