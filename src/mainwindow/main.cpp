// The desktop program: start-up, the message loop, shutdown.
#include <exception>

#include "mainwindow/mainwindow.h"
#include "platform/application.h"
#include "platform/dialogs.h"

int main(int argc, char** argv) {
    vorbex::platform::Application app(argc, argv);
    try {
        vorbex::StartUp();
    } catch (const std::exception& fault) {
        vorbex::platform::ShowErrorBox(nullptr, QString::fromUtf8(fault.what()) + QLatin1Char('.'));
        return 1;
    }
    vorbex::EndOnSessionSignals();
    app.exec();
    return vorbex::ShutDown();
}
