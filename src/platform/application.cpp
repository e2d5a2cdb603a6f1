#include "platform/application.h"

#include <QThreadPool>
#include <exception>

#include "platform/dialogs.h"
#include "platform/leanstyle.h"

namespace vorbex::platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Vorbex Calculator"));
    // The style chosen by the desktop or by -style, behind the proxy.
    setStyle(new LeanStyle(style()->name()));
    // The painter spreads every fill of a hundred lines or more over this pool, one thread per
    // core; for fills as small as ours one helper does, and each further thread is memory held.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

namespace {

void ShowFault(const char* what) { ShowErrorBox(nullptr, QString::fromUtf8(what) + QLatin1Char('.')); }

}  // namespace

// The last line of defence: commands run through RunCommand never get here.
bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& fault) {
        ShowFault(fault.what());
    } catch (...) {
        ShowFault("Unknown exception");
    }
    return false;
}

void RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& fault) {
        ShowFault(fault.what());
    } catch (...) {
        ShowFault("Unknown exception");
    }
}

}  // namespace vorbex::platform
