// The desktop program: start-up, the message loop, shutdown.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "mainwindow/mainwindow.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/display.h"

#ifndef VORBEX_VERSION
// Must stay a string literal, because the --version text is built by joining adjacent literals.
#define VORBEX_VERSION "0.0.0"
#endif

namespace {

constexpr const char* kUsage =
    "usage: vorbex-calculator [Qt options such as -platform NAME] [--help] [--version]\n"
    "The keyboard-driven expression calculator for the desktop. It reads and writes\n"
    "data.clc, hist.clh and \"Vorbex Calculator.ini\" in the current directory.\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "Exit status: 0 when every save at exit succeeded, 1 when a file was left\n"
    "unsaved or the program could not start.\n";

// Answered before the toolkit starts, so they need no display.
bool AnsweredWithoutDisplay(int argc, char** argv, int& status) {
    // The first match wins: "--version --help" prints only the version, and other arguments are
    // skipped here.
    for (int i = 1; i < argc; ++i) {
        const char* text = std::strcmp(argv[i], "--help") == 0      ? kUsage
                           : std::strcmp(argv[i], "--version") == 0 ? "vorbex-calculator " VORBEX_VERSION "\n"
                                                                    : nullptr;
        if (!text) continue;
        // Flushing here lets a write error hidden by buffering, such as a full disk, turn the
        // status into 1.
        status = std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (int status = 0; AnsweredWithoutDisplay(argc, argv, status)) return status;
    // An empty string means success; a problem goes to stderr because no Application exists yet to
    // show a box.
    if (const std::string problem = vorbex::platform::ChooseDisplay(argc, argv); !problem.empty()) {
        std::fprintf(stderr, "vorbex-calculator: %s\n", problem.c_str());
        return 1;
    }
    vorbex::platform::Application app(argc, argv);
    vorbex::platform::ForgetChosenPlatform();
    // Only start-up is covered; a failure returns 1 without running ShutDown, so its saves are not
    // attempted.
    try {
        vorbex::StartUp();
    } catch (const std::exception& fault) {
        vorbex::platform::ShowErrorBox(nullptr, QString::fromUtf8(fault.what()) + QLatin1Char('.'));
        return 1;
    }
    vorbex::EndOnSessionSignals();
    app.exec();
    // Runs while app is still alive, as the windows need it; exec's own result is dropped, so the
    // exit status reflects the saves alone.
    return vorbex::ShutDown();
}
