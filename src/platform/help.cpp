#include "platform/help.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/application.h"
#include "platform/widgets.h"

namespace vorbex::platform {

namespace {

QString helpName;
QStringList helpFolders;
QPointer<HelpWindow> helpWindow;
QPointer<QWidget> helpOwner;

int ContextOfAction(const QAction* action) {
    if (!action) return 0;
    if (const int context = HelpContext(action)) return context;
    return action->menu() ? HelpContext(action->menu()) : 0;
}

// The nearest widget from `widget` outwards with a nonzero context.
int EnclosingContext(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (const int context = HelpContext(widget)) return context;
    }
    return 0;
}

// Sees every key press before its receiver does.
class HelpKey : public QObject {
public:
    HelpKey() : QObject(qApp) {}
    std::function<void()> missing;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        // Key presses reach the window first, then its widgets: only the widgets say where F1 was.
        if (event->type() != QEvent::KeyPress || !receiver->isWidgetType()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
        // In the help itself F1 would only pull the reader away from where they are.
        if (qobject_cast<HelpWindow*>(static_cast<QWidget*>(receiver)->window())) return true;
        RunCommand([&] {
            if (!ShowHelp(HelpContextFor(receiver)) && missing) missing();
        });
        return true;
    }
};

// The anchor of a context's topic in the help file ("context-10"); empty for 0.
QString HelpAnchor(int context) { return context ? QStringLiteral("context-%1").arg(context) : QString(); }

// The first folder's help file that exists, or an empty text.
QString FindHelpFile() {
    for (const QString& folder : helpFolders) {
        const QFileInfo file(folder + QLatin1Char('/') + helpName);
        if (file.isFile() && file.isReadable()) return file.absoluteFilePath();
    }
    return {};
}

}  // namespace

int HelpContextFor(QObject* receiver) {
    QWidget* widget = qobject_cast<QWidget*>(receiver);
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        if (const int context = ContextOfAction(menu->activeAction())) return context;
    } else if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
        if (const int context = ContextOfAction(bar->activeAction())) return context;
    }
    // Otherwise the key goes to the focused widget.
    return EnclosingContext(widget);
}

void SetHelpFile(const QString& name, const QStringList& folders) {
    helpName = name;
    helpFolders = folders;
}

bool ShowHelp(int context) {
    const QString file = FindHelpFile();
    if (file.isEmpty()) return false;
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = helpOwner;
    if (!helpWindow) {
        helpWindow = new HelpWindow(owner);
    } else if (helpWindow->parentWidget() != owner) {
        helpWindow->MoveTo(owner);
    }
    if (owner && owner != helpOwner) owner->installEventFilter(helpWindow);
    helpWindow->ShowTopic(file, context);
    helpWindow->show();
    helpWindow->raise();
    helpWindow->activateWindow();
    return true;
}

void InstallHelpKey(QWidget* owner, std::function<void()> missing) {
    static QPointer<HelpKey> key;
    helpOwner = owner;
    if (!key) {
        key = new HelpKey;
        qApp->installEventFilter(key);
    }
    key->missing = std::move(missing);
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Reading the help never keeps the program running once the main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Vorbex Calculator Help"));
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(640, 560);
}

// When the dialog it belongs to closes, the help stays open with the main owner.
bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched == parentWidget() && isVisible()) {
        watched->removeEventFilter(this);
        MoveTo(helpOwner);
    }
    return false;
}

void HelpWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void HelpWindow::MoveTo(QWidget* owner) {
    const QRect place = geometry();
    const bool shown = isVisible();
    setParent(owner, Qt::Window);
    setGeometry(place);
    if (shown) show();
}

QString HelpWindow::Anchor() const { return browser_->source().fragment(); }

void HelpWindow::ShowTopic(const QString& file, int context) {
    const QString anchor = HelpAnchor(context);
    QUrl url = QUrl::fromLocalFile(file);
    if (!anchor.isEmpty()) url.setFragment(anchor);
    browser_->setSource(url);
    if (anchor.isEmpty()) browser_->verticalScrollBar()->setValue(0);
}

HelpWindow* OpenHelpWindow() { return helpWindow; }

}  // namespace vorbex::platform
