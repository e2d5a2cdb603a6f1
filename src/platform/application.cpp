#include "platform/application.h"

#include <exception>

#include "platform/dialogs.h"

namespace vorbex::platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Vorbex Calculator"));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& fault) {
        ShowErrorBox(nullptr, QString::fromUtf8(fault.what()) + QLatin1Char('.'));
    } catch (...) {
        ShowErrorBox(nullptr, QStringLiteral("Unknown exception."));
    }
    return false;
}

}  // namespace vorbex::platform
