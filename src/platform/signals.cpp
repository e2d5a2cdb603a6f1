#include "platform/signals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <utility>

#include "platform/windowframe.h"

namespace vorbex::platform {

namespace {

int wakeSockets[2] = {-1, -1};

// Only what is safe in a signal handler: one write of the number.
void OnSignal(int number) {
    // write may change errno, which the interrupted code could be about to read.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t n = ::write(wakeSockets[0], &byte, 1);
    errno = saved;
}

std::function<void()> lastWork;
bool displayLost = false;
QtMessageHandler earlierHandler = nullptr;

// The toolkit says why it ends the program ("The X11 connection broke") and exits
// on the GUI thread; the work left is done between the two.
void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (earlierHandler) earlierHandler(type, context, text);
    if (!lastWork || displayLost || !qApp || QThread::currentThread() != qApp->thread()) return;
    if (!DisplayConnectionBroken()) return;
    displayLost = true;
    const std::function<void()> work = std::exchange(lastWork, nullptr);
    work();
}

}  // namespace

void WhenDisplayLost(std::function<void()> last) {
    static const bool installed = [] {
        earlierHandler = qInstallMessageHandler(OnMessage);
        return true;
    }();
    (void)installed;
    lastWork = std::move(last);
}

bool DisplayLost() { return displayLost; }

void DeliverSignals(std::initializer_list<int> numbers, std::function<void(int)> handler) {
    // Non-blocking, so a full buffer cannot stall the handler and the read loop ends once drained.
    // On failure the signals keep their previous actions.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeSockets) != 0) return;
    auto* notifier = new QSocketNotifier(wakeSockets[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [handler = std::move(handler)] {
        unsigned char byte;
        while (::read(wakeSockets[1], &byte, 1) == 1) handler(byte);
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : numbers) ::sigaction(number, &action, nullptr);
}

}  // namespace vorbex::platform
