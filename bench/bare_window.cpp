// The yardstick for bench/desktop_startup.sh: the least a Qt Widgets program
// does to show one window with a line of text.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.setCentralWidget(new QLabel(QStringLiteral("Hello")));
    window.show();
    return app.exec();
}
