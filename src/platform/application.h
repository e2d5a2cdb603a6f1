// The application object with the default fault handler.
#pragma once

#include <QApplication>

#include <functional>

namespace vorbex::platform {

// An exception that escapes a command is shown in an error box ("Vorbex
// Calculator", its message and a "."), and the program goes on.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs one command. An exception it throws is shown as above and goes no further,
// so it never unwinds through Qt's own code (which would skip Qt's clean-up).
void RunCommand(const std::function<void()>& command);

// A slot for QObject::connect that runs a member function as a command.
template <typename T, typename... Args>
auto Command(T* receiver, void (T::*handler)(Args...)) {
    return [receiver, handler](Args... args) { RunCommand([&] { (receiver->*handler)(args...); }); };
}

}  // namespace vorbex::platform
