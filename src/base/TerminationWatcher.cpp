/*
 * Routes termination signals through a socket pair: the handler writes the signal number as one
 * byte to one end, a QSocketNotifier watching the other end wakes the event loop, and onReadable
 * turns the byte into terminationRequested. The pair is process-wide, so only the first watcher
 * built installs handlers.
 */
#include "base/TerminationWatcher.h"

#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only write to a descriptor; the notifier reads it on the main thread.
std::array<int, 2> g_signalPipe {-1, -1};

extern "C" void handleTerminationSignal(int signalNumber)
{
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
}

constexpr std::array kWatchedSignals {SIGTERM, SIGINT, SIGHUP};

} // namespace

TerminationWatcher::TerminationWatcher(QObject* parent)
    : QObject(parent)
{
    // A second watcher, or a failed socketpair(), leaves m_notifier null, so that object never
    // emits and its destructor touches nothing.
    if (g_signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe.data()) != 0)
        return;

    m_notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationWatcher::onReadable);

    struct sigaction action = {};
    action.sa_handler = handleTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kWatchedSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

TerminationWatcher::~TerminationWatcher()
{
    if (m_notifier == nullptr)
        return;
    // Handlers go back to the default before the descriptors close, so a late signal cannot write
    // to a closed or reused descriptor number.
    for (int signalNumber : kWatchedSignals)
        ::signal(signalNumber, SIG_DFL);
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe = {-1, -1};
}

void TerminationWatcher::onReadable()
{
    unsigned char byte = 0;
    if (::read(g_signalPipe[1], &byte, 1) == 1)
        emit terminationRequested(byte);
}
