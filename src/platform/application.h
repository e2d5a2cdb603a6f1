// The application object with the default fault handler.
#pragma once

#include <QApplication>

namespace vorbex::platform {

// An exception that escapes a command is shown in an error box ("Vorbex
// Calculator", its message and a "."), and the program goes on.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vorbex::platform
