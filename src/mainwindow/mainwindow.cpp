// The main window itself: its controls and menus, their layout as it is resized,
// the keys it takes, and how the results list and command history are shown.
#include "mainwindow/mainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "platform/application.h"
#include "platform/cuttexttip.h"
#include "platform/fixedheightdelegate.h"
#include "platform/help.h"
#include "platform/helptopics.h"
#include "platform/widgets.h"
#include "plotwindow/plotform.h"
#include "session/firststart.h"
#include "session/resultclick.h"
#include "tables/tables.h"
#include "tablewindows/funcform.h"
#include "tablewindows/sysvarform.h"
#include "tablewindows/varform.h"

namespace vorbex {

namespace {

constexpr int kItemHeight = 16;  // the lists' items, whatever the font
constexpr int kStatusHeight = 19;
constexpr int kCommandHeight = 24;

}  // namespace

MainForm::MainForm() {
    setWindowTitle(QStringLiteral("Vorbex Calculator   v1.1"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Answered while the controls are built, so the window is mapped at its final size.
    AskForFrame();
    platform::SetHelpContext(this, platform::kMainWindowTopic);
    settings_ = Settings{};
    // Before the controls, so they are built in their font once instead of being rebuilt for a new one.
    setFont(platform::DesignFont(settings_.boldFont == 1));
    BuildControls();
    BuildMenu();
    statusLine_.emplace(widgets_.StatusBar1);
    mainStatus_.emplace(report.mainStatus, &*statusLine_);
    SetOuterBounds(kMainWindowDesign.left, kMainWindowDesign.top, kMainWindowDesign.width, kMainWindowDesign.height);
    ApplySizeLimits();
    // Before the loads, which may make no file but look for all of them.
    firstStart_ = IsFirstStart();
    InitTables();
    // A first start has no data file yet; that is no fault to tell.
    if (firstStart_) ShowStatus("");
}

MainForm::~MainForm() {
    mainStatus_.reset();
    // The controls die after this class's part of the window; none of their
    // signals or filtered events may reach it by then.
    for (QObject* child : findChildren<QObject*>()) {
        child->removeEventFilter(this);
        disconnect(child, nullptr, this, nullptr);
    }
    // The two lists show history_'s lines, which die with this class's part.
    delete centralWidget();
}

void MainForm::BuildControls() {
    auto* client = new QWidget(this);
    setCentralWidget(client);
    client->installEventFilter(this);
    Controls& c = widgets_;

    // Both lists show history_'s own lines.
    c.ListBox1 = new platform::LinesList(history_.results, client);
    c.ListBox1->setGeometry(1, 1, 409, 240);
    c.ListBox1->setItemDelegate(new platform::FixedHeightDelegate(kItemHeight, c.ListBox1));
    c.ListBox1->setUniformItemSizes(true);
    c.ListBox1->setAccessibleName(QStringLiteral("Results"));
    c.ListBox1->installEventFilter(this);
    c.ListBox1->viewport()->installEventFilter(this);
    connect(c.ListBox1, &platform::LinesList::CurrentRowChanged, this,
            [this](int row) { history_.selectedResult = row; });
    // Copying a result: the value alone (also Ctrl+C in the list), or the whole line.
    c.ListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copyResult = new QAction(QStringLiteral("Copy Result"), c.ListBox1);
    copyResult->setShortcut(QKeySequence::Copy);
    copyResult->setShortcutContext(Qt::WidgetShortcut);
    auto* copyLine = new QAction(QStringLiteral("Copy Line"), c.ListBox1);
    c.ListBox1->addActions({copyResult, copyLine});
    connect(copyResult, &QAction::triggered, this, [this] { CopyResultLine(kCopyResult); });
    connect(copyLine, &QAction::triggered, this, [this] { CopyResultLine(-1); });

    c.CBox1 = new platform::LinesBox(kItemHeight, client);
    // The model first: the line edit's default completer, dropped below, then never changes models.
    commandLines_ = new platform::LinesModel(history_.commands, c.CBox1);
    c.CBox1->setModel(commandLines_);
    // Its own line edit, made in the form's font: setEditable's would first load the desktop font.
    c.CBox1->setLineEdit(platform::NewLineEdit(c.CBox1));
    c.CBox1->setGeometry(1, 243, 411, kCommandHeight);
    // What Enter calculates must be exactly what was typed.
    c.CBox1->setAccessibleName(QStringLiteral("Command line"));
    c.CBox1->setCompleter(nullptr);
    c.CBox1->setInsertPolicy(QComboBox::NoInsert);
    c.CBox1->setDuplicatesEnabled(true);
    // Typing stops at the limit (see eventFilter); a text pasted, dropped or put in
    // by a result click arrives whole, so that Calculate refuses it rather than a
    // cut text being calculated.
    c.CBox1->installEventFilter(this);
    c.CBox1->lineEdit()->installEventFilter(this);
    // The box also says an item was chosen when the focus leaves a text equal to
    // one (for a menu, say): setting that text again would drop its selection.
    connect(c.CBox1, &QComboBox::activated, this, [this](int index) {
        const QString item = widgets_.CBox1->itemText(index);
        if (item != widgets_.CBox1->lineEdit()->text()) SetCommandText(item);
    });

    c.Button2 = new QPushButton(QStringLiteral("Calculate"), client);
    c.Button2->setGeometry(417, 216, 72, 49);
    connect(c.Button2, &QPushButton::clicked, this, platform::Command(this, &MainForm::Button2Click));

    c.metr = new platform::RadioGroup(QStringLiteral("Metric"),
                                      {QStringLiteral("Rad"), QStringLiteral("Deg"), QStringLiteral("Grad")}, client);
    c.metr->setGeometry(416, 120, 73, 89);
    c.metr->SetItemIndex(0);
    connect(c.metr, &platform::RadioGroup::Clicked, this, platform::Command(this, &MainForm::metrClick));

    c.StatusBar1 = new platform::SimpleStatusBar(client);
    c.StatusBar1->setSizeGripEnabled(false);
    c.StatusBar1->SetTextFont(platform::DesignFont(true));
    c.StatusBar1->setGeometry(0, 267, 493, kStatusHeight);

    for (QWidget* control : {static_cast<QWidget*>(c.ListBox1), static_cast<QWidget*>(c.CBox1),
                             static_cast<QWidget*>(c.Button2), static_cast<QWidget*>(c.metr)}) {
        platform::SetHelpContext(control, platform::kMainWindowTopic);
    }
}

void MainForm::BuildMenu() {
    MenuItems& m = menu_;
    // The menus keep the regular design font; Bold is for the windows' contents.
    menuBar()->setFont(platform::DesignFont(false));
    // Adds an item with its handler and, when it has one of its own, its help context.
    auto item = [this](QMenu* menu, const char* caption, void (MainForm::*handler)(), int helpContext = 0) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        if (handler) connect(action, &QAction::triggered, this, platform::Command(this, handler));
        if (helpContext) platform::SetHelpContext(action, helpContext);
        return action;
    };

    m.File1 = menuBar()->addMenu(QStringLiteral("&File"));
    platform::SetHelpContext(m.File1, platform::kMainWindowTopic);
    m.Open1 = item(m.File1, "&Open...", &MainForm::Open1Click, platform::kFilesTopic);
    // The usual shortcuts, where the design has none and nothing else uses them.
    m.Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m.Merge1 = item(m.File1, "&Merge...", &MainForm::Merge1Click);
    m.File1->addSeparator();
    m.Save1 = item(m.File1, "&Save", &MainForm::Save1Click);
    m.Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m.SaveAs1 = item(m.File1, "Save &As...", &MainForm::SaveAs1Click);
    m.File1->addSeparator();
    m.Openhistory1 = item(m.File1, "Open &history", &MainForm::Openhistory1Click, platform::kFilesTopic);
    m.Savehistory1 = item(m.File1, "Save h&istory", &MainForm::Savehistory1Click);
    m.Clearhistory1 = item(m.File1, "&Clear history", &MainForm::Clearhistory1Click, platform::kMainWindowTopic);
    m.File1->addSeparator();
    m.Close1 = item(m.File1, "C&lose All", &MainForm::Close1Click, platform::kMainWindowTopic);
    m.File1->addSeparator();
    m.Exit1 = item(m.File1, "E&xit", &MainForm::Exit1Click, platform::kMainWindowTopic);
    m.Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    m.View1 = menuBar()->addMenu(QStringLiteral("&View"));
    m.Variables1 = item(m.View1, "&Variables", &MainForm::Variables1Click);
    m.Functions1 = item(m.View1, "&Functions", &MainForm::Functions1Click, platform::kMainWindowTopic);
    m.SystemVars1 = item(m.View1, "&System Vars", &MainForm::SystemVars1Click);
    for (QAction* mark : {m.Variables1, m.Functions1, m.SystemVars1}) {
        mark->setCheckable(true);
        mark->setChecked(true);
    }
    m.Plot1 = item(m.View1, "&Plot", &MainForm::Plot1Click, platform::kPlotTopic);
    m.View1->addSeparator();
    m.ShowAll1 = item(m.View1, "Show &All", &MainForm::ShowAll1Click);
    m.HideAll1 = item(m.View1, "&Hide All", &MainForm::HideAll1Click, platform::kMainWindowTopic);
    m.View1->addSeparator();
    m.OriginalSize1 = item(m.View1, "&Original Size", &MainForm::OriginalSize1Click);

    m.Options1 = menuBar()->addMenu(QStringLiteral("&Options"));
    m.opt1 = item(m.Options1, "&General", &MainForm::opt1Click);
    m.History1 = item(m.Options1, "&History", &MainForm::History1Click, platform::kMainWindowTopic);

    m.Help1 = menuBar()->addMenu(QStringLiteral("&Help"));
    platform::SetHelpContext(m.Help1, platform::kMainWindowTopic);
    // F1 itself stays the help key of whatever has the focus; the item only names it.
    m.Contents1 = item(m.Help1, "&Contents\tF1", &MainForm::Contents1Click, platform::kMainWindowTopic);
    m.About1 = item(m.Help1, "&About...", &MainForm::About1Click, platform::kMainWindowTopic);
}

void MainForm::AttachSideWindows() {
    for (SideWindow* side : std::initializer_list<SideWindow*>{varform, funcform, sysvarform}) side->SetOwner(this);
    connect(varform, &SideWindow::Hidden, this, [this] { menu_.Variables1->setChecked(false); });
    connect(funcform, &SideWindow::Hidden, this, [this] { menu_.Functions1->setChecked(false); });
    connect(sysvarform, &SideWindow::Hidden, this, [this] { menu_.SystemVars1->setChecked(false); });
    connect(funcform, &FuncForm::PlotRequested, this,
            [this](const QString& name) { platform::RunCommand([&] { OpenPlot(name); }); });
    // The plot follows every change of the functions, from whichever command it came.
    connect(funcform, &FuncForm::Listed, this, [] {
        if (plotform) plotform->FunctionsChanged();
    });
    if (startupLayout_) {
        ApplySideWindowLayout(*startupLayout_);
    } else {
        for (platform::Form* side : std::initializer_list<platform::Form*>{varform, funcform, sysvarform})
            FitOnScreen(*side);
    }
    startupLayout_.reset();
    ApplyFontStyle();
}

void MainForm::FormActivate() {
    // A click on a results line that activates the window takes that line, as
    // Enter then should; any other activation goes to the command line.
    // The window manager may activate the window while the button is down or
    // only after it was released.
    QWidget* list = widgets_.ListBox1->viewport();
    const bool pressedNow =
        QGuiApplication::mouseButtons() != Qt::NoButton && list->rect().contains(list->mapFromGlobal(QCursor::pos()));
    const bool pressedBefore = std::exchange(listPressedInactive_, false);
    if (pressedNow || pressedBefore) {
        widgets_.ListBox1->setFocus(Qt::MouseFocusReason);
        return;
    }
    widgets_.CBox1->setFocus();
}

void MainForm::FormResize() {
    const Controls& c = widgets_;
    if (!c.StatusBar1) return;
    const int w = centralWidget()->width();
    const int h = centralWidget()->height();
    const QRect list = c.ListBox1->geometry();
    const int metrWidth = c.metr->width(), metrHeight = c.metr->height();
    const int buttonWidth = c.Button2->width(), buttonHeight = c.Button2->height();
    const int listWidth = w - metrWidth - 8;
    const int listHeight = h - kCommandHeight - kStatusHeight - 3;
    const int column = list.left() + listWidth + 5;
    c.ListBox1->setGeometry(list.left(), list.top(), listWidth, listHeight);
    c.CBox1->setGeometry(c.CBox1->x(), list.top() + listHeight + 3, listWidth, kCommandHeight);
    c.metr->setGeometry(column, h - metrHeight - buttonHeight - kStatusHeight - 4, metrWidth, metrHeight);
    c.Button2->setGeometry(column, h - buttonHeight - kStatusHeight, buttonWidth, buttonHeight);
    // Docked along the bottom edge.
    c.StatusBar1->setGeometry(0, h - kStatusHeight, w, kStatusHeight);
}

void MainForm::closeEvent(QCloseEvent* e) {
    e->accept();
    // The loop ends after this message; the saves follow in ShutDown.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

namespace {

// A typed character that would make the command text longer than the limit.
// Pasting is not typing: its shortcut carries no text, or is matched here.
bool TypingPastLimit(const QLineEdit& edit, const QKeyEvent& key) {
    const QString typed = key.text();
    if (typed.isEmpty() || !typed.at(0).isPrint() || key.matches(QKeySequence::Paste)) return false;
    if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    return edit.text().size() - edit.selectedText().size() + typed.size() > kCommandLimit;
}

}  // namespace

bool MainForm::eventFilter(QObject* watched, QEvent* e) {
    const Controls& c = widgets_;
    switch (e->type()) {
        case QEvent::KeyPress: {
            const auto& key = static_cast<const QKeyEvent&>(*e);
            bool handled = false;
            if (watched == c.CBox1 || watched == c.CBox1->lineEdit()) {
                if (TypingPastLimit(*c.CBox1->lineEdit(), key)) return true;
                platform::RunCommand([&] { handled = CBox1KeyDown(key); });
                return handled;
            }
            if (watched == c.ListBox1) {
                if (platform::OpenPopupMenuByKey(c.ListBox1, key)) return true;
                platform::RunCommand([&] { handled = ListBox1KeyDown(key); });
                return handled;
            }
            break;
        }
        case QEvent::ToolTip:
            // A results line cut by the list's width shows whole in its tooltip.
            if (watched == c.ListBox1->viewport()) {
                return platform::ShowCutTextTip(*c.ListBox1, static_cast<const QHelpEvent&>(*e));
            }
            break;
        case QEvent::MouseButtonPress:
            if (watched == c.ListBox1->viewport() && !isActiveWindow()) listPressedInactive_ = true;
            break;
        case QEvent::MouseButtonDblClick:
            if (watched == c.ListBox1->viewport()) {
                platform::RunCommand([this] { ListBox1DblClick(); });
                return true;
            }
            break;
        case QEvent::Resize:
            // The client area is laid out only once the frame has been; take its final size.
            if (watched == centralWidget()) FormResize();
            break;
        default: break;
    }
    return Form::eventFilter(watched, e);
}

void MainForm::ShowHistory(const HistoryChange& change) {
    // A reset clears the current row, which would forget the selected line.
    const int selected = history_.selectedResult;
    platform::LinesList* list = widgets_.ListBox1;
    list->Lines().Apply(change.results);
    if (selected >= 0 && selected < list->Count()) {
        list->SetCurrentRow(selected);
        list->scrollTo(list->currentIndex());
    }

    QComboBox* box = widgets_.CBox1;
    // Changing the items replaces the edit text, which must stay.
    const QString text = box->currentText();
    commandLines_->Apply(change.commands);
    box->setCurrentIndex(-1);
    SetCommandText(text);
}

void MainForm::SetCommandText(const QString& text) { widgets_.CBox1->lineEdit()->setText(text); }

void MainForm::ApplyEnterMode() {
    switch (settings_.onEnterMode) {
        case 0: widgets_.CBox1->lineEdit()->selectAll(); break;
        case 1: SetCommandText(QString()); break;
        default: break;
    }
}

void MainForm::ApplySizeLimits() {
    const QSize screen = platform::ScreenSize();
    // The menu bar lies inside the window here, so the lowest height makes room for it
    // too, or the Metric group would slide under it.
    SetOuterSizeLimits(
        {200, widgets_.metr->height() + widgets_.Button2->height() + 48 + menuBar()->sizeHint().height()},
        {screen.width() - 40, screen.height() - 50});
}

}  // namespace vorbex
