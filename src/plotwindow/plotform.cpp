/*
 * Runs the plot window: it builds the controls, keeps the functions to draw, and applies the
 * numeric tools to the chosen one. Text typed by the user is parsed into an entry of curves_,
 * which the function list and the plot view both show in the same order, so a list row, a traced
 * curve and a mark's curve are all indexes into that vector. A tool reads its bounds through
 * ToolRange, computes from the current curve, then hands rows to ListResults and marks to the
 * plot. Copying, saving and sending a number elsewhere read those rows back from the model.
 * Whatever changes curves_ must rebuild the list and have the plot fitted or sampled again.
 */
#include "plotwindow/plotform.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "base/filestore.h"
#include "base/numberformat.h"
#include "engine/engine.h"
#include "functiontools/extrema.h"
#include "functiontools/integral.h"
#include "functiontools/plot.h"
#include "functiontools/roots.h"
#include "functiontools/table.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/helptopics.h"
#include "platform/widgets.h"
#include "tables/tables.h"

namespace vorbex {

namespace {

constexpr int kPaneWidth = 250;  // at least; the splitter gives the numbers more
// The pane's width when the window is first laid out; the plot gets what is left of the design
// width.
constexpr int kPaneDesignWidth = 320;
constexpr int kRowHeight = 18;

// Curve colours that keep apart from each other: on a light background the
// core's, so the window, its PNG and the SVG agree; lighter ones on a dark one.
QColor CurveColour(int index, const QPalette& palette) {
    // Six colours, taken in turn by index: curve 6 has the colour of curve 0 again.
    static const std::array<QColor, 6> dark = {QColor(120, 160, 255), QColor(255, 110, 110), QColor(100, 220, 100),
                                               QColor(235, 125, 235), QColor(255, 170, 60),  QColor(80, 215, 225)};
    const auto i = static_cast<std::size_t>(index);
    if (palette.color(QPalette::Base).lightness() < 128) return dark[i % dark.size()];
    return QColor(QString::fromLatin1(PlotColour(i)));
}

// The value column's title: "f(x)" for a stored function, else the formula.
QString ValueHeader(const FunctionOfX& f) {
    const QString label = QString::fromStdString(f.Label());
    return FindFunction(f.Label().c_str()) >= 0 ? label + QStringLiteral("(x)") : label;
}

// Why f has no value at a point: its error's message, or "undefined" for an infinity.
QString PointFault(const Point& p) {
    if (p.error == kOk) return QStringLiteral("undefined");
    // The length is passed along with the bytes, so the message is not read up to a terminating
    // zero.
    const MessageText message = MessageOf(p.error);
    return QString::fromUtf8(message.data, message.size);
}

}  // namespace

PlotForm::PlotForm(const Settings& settings, QWidget* parent) : Form(parent), settings_(settings) {
    // As the side windows: a close box and a sizeable border, kept above the
    // main window and out of the taskbar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Plot"));
    AskForFrame();
    // Must come before BuildControls: NewLineEdit takes its parent's font as it creates the edit,
    // and the results' first column is measured in the font in force at that moment.
    setFont(platform::DesignFont(settings.boldFont == 1));
    BuildControls();
    SetOuterBounds(kPlotWindowDesign.left, kPlotWindowDesign.top, kPlotWindowDesign.width, kPlotWindowDesign.height);
}

// Gives the outer bounds and the view in the form ApplyPlace takes back. An empty view stands for
// one fitted to the curves, so a fitted plot is fitted afresh next time instead of being pinned to
// today's range.
PlotPlace PlotForm::Place() const {
    const QRect outer = OuterBounds();
    PlotPlace place{{outer.x(), outer.y(), outer.width(), outer.height()}, std::nullopt};
    // With nothing plotted, the view still waiting for a first curve is handed on, so a window
    // opened and closed empty does not lose it.
    if (curves_.empty()) {
        place.view = placedView_;
    } else if (!w_.plot->Fitted()) {
        place.view = w_.plot->Range();
    }
    return place;
}

// Restores bounds and view. With no curve yet there is nothing to show the view on, so it waits in
// placedView_ until AddFunction adds the first one.
void PlotForm::ApplyPlace(const PlotPlace& place) {
    SetOuterBounds(place.bounds.left, place.bounds.top, place.bounds.width, place.bounds.height);
    placedView_ = place.view;
    if (curves_.empty()) return;
    if (place.view) {
        w_.plot->SetRange(*place.view);
    } else {
        w_.plot->ResetView();
    }
}

PlotForm::~PlotForm() = default;

// Creates the controls, lays them out and connects them, in that order. The signals come last, so
// filling in the controls here does not run handlers that need w_ complete. Creation order is also
// Qt's default Tab order, so moving a control's creation moves its place in the Tab sequence.
void PlotForm::BuildControls() {
    auto* client = new QWidget(this);
    setCentralWidget(client);
    Controls& c = w_;
    auto* pane = new QWidget(client);
    pane->setMinimumWidth(kPaneWidth);
    auto* paneLayout = new QVBoxLayout(pane);
    paneLayout->setContentsMargins(4, 4, 4, 4);
    paneLayout->setSpacing(3);

    // The function to add: a stored function's name or a formula of x.
    auto* formulaRow = new QHBoxLayout;
    c.formula = platform::NewLineEdit(pane);
    c.formula->setAccessibleName(QStringLiteral("Function to plot"));
    c.formula->setPlaceholderText(QStringLiteral("name or formula of x"));
    // The letter after & is the control's Alt key. The captions in this method use A, M, F, O, E,
    // T, R, X, I, C, S, P and B, once each; a new control needs another letter, since Qt treats a
    // shared one as ambiguous.
    c.add = new QPushButton(QStringLiteral("&Add"), pane);
    c.add->setAccessibleName(QStringLiteral("Add function"));
    formulaRow->addWidget(c.formula);
    formulaRow->addWidget(c.add);
    paneLayout->addLayout(formulaRow);

    c.functions = new QListWidget(pane);
    c.functions->setAccessibleName(QStringLiteral("Functions plotted"));
    c.functions->setMaximumHeight(84);
    paneLayout->addWidget(c.functions);
    c.remove = new QPushButton(QStringLiteral("Re&move"), pane);
    c.remove->setAccessibleName(QStringLiteral("Remove function"));
    paneLayout->addWidget(c.remove);

    // The range of the tools; an empty bound is the visible range's.
    auto* range = new QGridLayout;
    // Makes one captioned edit in grid row `row`. The accessible name has no & in it, which lets
    // ToolRange put it in front of a fault message as it is: "From: ...".
    const auto field = [pane, range](int row, const QString& caption, const QString& name) {
        auto* label = new QLabel(caption, pane);
        QLineEdit* edit = platform::NewLineEdit(pane);
        edit->setAccessibleName(name);
        edit->setMaxLength(kCommandLimit);
        // The buddy is what makes the label's Alt key move the focus into the edit.
        label->setBuddy(edit);
        range->addWidget(label, row, 0);
        range->addWidget(edit, row, 1);
        return edit;
    };
    c.from = field(0, QStringLiteral("&From:"), QStringLiteral("From"));
    c.to = field(1, QStringLiteral("T&o:"), QStringLiteral("To"));
    c.step = field(2, QStringLiteral("St&ep:"), QStringLiteral("Step"));
    c.from->setPlaceholderText(QStringLiteral("visible range"));
    c.to->setPlaceholderText(QStringLiteral("visible range"));
    c.step->setPlaceholderText(QStringLiteral("a tenth of the range"));
    paneLayout->addLayout(range);

    auto* tools = new QGridLayout;
    const auto button = [pane](const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption, pane);
        b->setAccessibleName(name);
        return b;
    };
    c.table = button(QStringLiteral("&Table"), QStringLiteral("Table"));
    c.roots = button(QStringLiteral("&Roots"), QStringLiteral("Roots"));
    c.extrema = button(QStringLiteral("E&xtrema"), QStringLiteral("Extrema"));
    tools->addWidget(c.table, 0, 0);
    tools->addWidget(c.roots, 0, 1);
    c.integral = button(QStringLiteral("&Integral"), QStringLiteral("Integral"));
    tools->addWidget(c.extrema, 1, 0);
    tools->addWidget(c.integral, 1, 1);
    paneLayout->addLayout(tools);

    model_ = new ResultsModel(settings_, this);
    c.results = new QTableView(pane);
    c.results->setModel(model_);
    c.results->setAccessibleName(QStringLiteral("Results"));
    c.results->setSelectionBehavior(QAbstractItemView::SelectItems);
    // One cell at a time, so the current index names a single number for copying, storing or
    // sending to the command line.
    c.results->setSelectionMode(QAbstractItemView::SingleSelection);
    c.results->verticalHeader()->hide();
    c.results->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The numbers share the width; a cut one shows whole in its tooltip.
    c.results->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Takes the first column out of the stretching set for the whole header above; it must follow
    // that call, which would otherwise reset it.
    c.results->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    // "integral" is the longest word the tools put in this column, beside root, min, max and
    // error. A longer one needs a wider column here.
    c.results->setColumnWidth(0, c.results->fontMetrics().horizontalAdvance(QStringLiteral("integral")) + 12);
    // Tab goes on to the next control instead of walking through the cells.
    c.results->setTabKeyNavigation(false);
    // A number wrapped at its point would show as "1.…".
    c.results->setWordWrap(false);
    c.results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    paneLayout->addWidget(c.results, 1);
    auto* copy = new QAction(QStringLiteral("Copy Number"), c.results);
    copy->setShortcut(QKeySequence::Copy);
    // The shortcut works while the table itself has the focus, so Ctrl+C in the line edits still
    // copies their own text.
    copy->setShortcutContext(Qt::WidgetShortcut);
    c.results->addAction(copy);
    // Every listed row as tab-separated lines, which a spreadsheet pastes as cells.
    auto* copyAll = new QAction(QStringLiteral("Copy All"), c.results);
    copyAll->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    copyAll->setShortcutContext(Qt::WidgetShortcut);
    c.results->addAction(copyAll);
    connect(copyAll, &QAction::triggered, this,
            [this] { platform::RunCommand([this] { QGuiApplication::clipboard()->setText(ResultsText()); }); });
    // The table's context menu is made of the actions added to it, so both copy actions appear
    // there without further code.
    c.results->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy, &QAction::triggered, this, platform::Command(this, &PlotForm::CopyNumber));

    auto* take = new QHBoxLayout;
    c.toCommandLine = button(QStringLiteral("To &Command Line"), QStringLiteral("Number to the command line"));
    c.storeVariable = button(QStringLiteral("&Store..."), QStringLiteral("Store number as a variable"));
    take->addWidget(c.toCommandLine);
    take->addWidget(c.storeVariable);
    paneLayout->addLayout(take);
    auto* save = new QHBoxLayout;
    c.savePicture = button(QStringLiteral("Save &Picture..."), QStringLiteral("Save the plot as a picture"));
    c.saveTable = button(QStringLiteral("Save Ta&ble..."), QStringLiteral("Save the results as text"));
    save->addWidget(c.savePicture);
    save->addWidget(c.saveTable);
    paneLayout->addLayout(save);

    c.plot = new PlotView(client);
    // The plot gets the vector's address once, here. Later changes to curves_ are not passed
    // again; they are followed by ResetView, Resample or update on the plot.
    c.plot->SetCurves(&curves_);
    c.status = new platform::SimpleStatusBar(client);
    c.status->setSizeGripEnabled(false);
    c.status->SetTextFont(platform::DesignFont(true));

    // The plot takes what the window gains; the pane can be dragged wider for long numbers.
    auto* top = new QSplitter(client);
    // Neither side can be dragged shut, so the plot and the pane both stay reachable.
    top->setChildrenCollapsible(false);
    top->addWidget(c.plot);
    top->addWidget(pane);
    top->setStretchFactor(0, 1);
    top->setStretchFactor(1, 0);
    top->setSizes({kPlotWindowDesign.width - kPaneDesignWidth, kPaneDesignWidth});
    auto* outer = new QVBoxLayout(client);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(top, 1);
    outer->addWidget(c.status);

    // The plot comes after the functions in the Tab order, before the tools.
    setTabOrder(c.remove, c.plot);
    // By creation order the plot, made after the pane's controls, would come behind the save
    // buttons.
    setTabOrder(c.plot, c.from);

    // Runs once the controls exist, since findChildren sees just the widgets made so far; it
    // searches nested ones too.
    for (QWidget* control : client->findChildren<QWidget*>()) platform::SetHelpContext(control, platform::kPlotTopic);
    platform::SetHelpContext(this, platform::kPlotTopic);

    // Shared by Enter and the Add button. The text is cleared when the function is in the plot,
    // and left to be corrected when AddFunction refuses it.
    const auto addTyped = [this] {
        if (AddFunction(w_.formula->text())) w_.formula->clear();
    };
    connect(c.formula, &QLineEdit::returnPressed, this, [addTyped] { platform::RunCommand(addTyped); });
    connect(c.add, &QPushButton::clicked, this, [addTyped] { platform::RunCommand(addTyped); });
    connect(c.remove, &QPushButton::clicked, this, platform::Command(this, &PlotForm::RemoveClick));
    connect(c.table, &QPushButton::clicked, this, platform::Command(this, &PlotForm::TableClick));
    connect(c.roots, &QPushButton::clicked, this, platform::Command(this, &PlotForm::RootsClick));
    connect(c.extrema, &QPushButton::clicked, this, platform::Command(this, &PlotForm::ExtremaClick));
    connect(c.integral, &QPushButton::clicked, this, platform::Command(this, &PlotForm::IntegralClick));
    connect(c.toCommandLine, &QPushButton::clicked, this, [this] {
        const QString text = CurrentNumberText();
        if (text.isEmpty()) {
            SetStatus(QStringLiteral("no number chosen in the results"));
            return;
        }
        emit TakeToCommandLine(text);
    });
    connect(c.storeVariable, &QPushButton::clicked, this, [this] {
        // Asked of the current cell; the optional is empty when that cell gives no number, for
        // instance when no cell is current.
        const auto number = model_->Number(w_.results->currentIndex());
        if (!number) {
            SetStatus(QStringLiteral("no number chosen in the results"));
            return;
        }
        emit StoreAsVariable(model_->NumberText(w_.results->currentIndex()), *number);
    });
    connect(c.savePicture, &QPushButton::clicked, this, platform::Command(this, &PlotForm::SavePictureClick));
    connect(c.saveTable, &QPushButton::clicked, this, platform::Command(this, &PlotForm::SaveTableClick));
    connect(c.plot, &PlotView::TraceChanged, this, &PlotForm::ShowTrace);
    // The row is -1 when no function is current. The plot is told that as well, but tracing is
    // restarted for a real row only, at the x it had reached.
    connect(c.functions, &QListWidget::currentRowChanged, this, [this](int row) {
        w_.plot->SetCurrentCurve(row);
        // Tracing follows the function chosen in the list.
        if (w_.plot->Tracing() && row >= 0) w_.plot->StartTrace(row, w_.plot->TraceX());
    });
}

// Replaces the listed rows and hides a column they leave empty. Roots have an x but no value, so
// column 2 goes; an integral has values but no x, so column 1 goes. With no rows neither condition
// holds and both columns stay.
void PlotForm::ListResults(std::vector<ResultsModel::Row> rows, const QString& valueHeader) {
    bool anyX = false, anyValue = false;
    for (const ResultsModel::Row& row : rows) {
        anyX = anyX || row.hasX;
        // A fault counts as a value: a table whose points are all undefined must still show its
        // value column with the reasons.
        anyValue = anyValue || row.hasValue || !row.fault.isEmpty();
    }
    model_->SetRows(std::move(rows), valueHeader);
    // A column nothing fills takes no room.
    w_.results->setColumnHidden(1, !anyX && anyValue);
    w_.results->setColumnHidden(2, !anyValue && anyX);
}

QString PlotForm::Number(long double value) const {
    return QString::fromStdString(FormatNumber(value, settings_.decimalPlaces));
}

void PlotForm::SetStatus(const QString& text) { w_.status->SetSimpleText(text); }

QString PlotForm::StatusText() const { return w_.status->SimpleText(); }

// The row chosen in the list as an index into curves_, or -1 for none. The tools and RemoveClick
// check for -1 before they index the vector.
int PlotForm::CurrentCurve() const {
    const int row = w_.functions->currentRow();
    return row >= 0 && row < static_cast<int>(curves_.size()) ? row : -1;
}

// Adds the curve and makes it current. True also when the same text is already plotted, which just
// selects it; false leaves the curves as they were and the reason in the status bar.
bool PlotForm::AddFunction(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        SetStatus(QStringLiteral("type a function's name or a formula of x"));
        return false;
    }
    // Duplicates are found by their trimmed text alone, so "x+1" and "x + 1" make two curves.
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        if (curves_[i].text == trimmed) {
            w_.functions->setCurrentRow(static_cast<int>(i));
            return true;
        }
    }
    std::string fault;
    auto function = FunctionOfX::Parse(trimmed.toStdString(), fault);
    if (!function) {
        SetStatus(QString::fromStdString(fault));
        return false;
    }
    ShownCurve curve;
    curve.text = trimmed;
    curve.function = std::move(function);
    // The counter goes up with each curve added and does not go back on removal, so the remaining
    // curves keep their colours and the next one does not take over its neighbour's.
    curve.colourIndex = nextColour_++;
    curve.colour = CurveColour(curve.colourIndex, palette());
    curves_.push_back(std::move(curve));
    const bool first = curves_.size() == 1;
    ListCurves();
    // ListCurves works with the list's signals blocked; this change of row is the one that tells
    // the plot which curve is current.
    w_.functions->setCurrentRow(static_cast<int>(curves_.size()) - 1);
    // A view kept by ApplyPlace goes before fitting. The exchange empties placedView_, so it is
    // used once.
    if (first && placedView_) {
        w_.plot->SetRange(*std::exchange(placedView_, std::nullopt));
    } else if (first || w_.plot->Fitted()) {
        // The initial view fits all the curves shown.
        w_.plot->ResetView();
    } else {
        // A range the user chose stays as it is; the plot just needs samples of the new curve.
        w_.plot->Resample();
    }
    SetStatus(QString());
    return true;
}

// Takes the current curve out and puts right what refers to curves by index, before the vector is
// shortened.
void PlotForm::RemoveClick() {
    const int curve = CurrentCurve();
    if (curve < 0) return;
    // Tracing has to end before the erase: ShowTrace indexes curves_ by the traced curve's number
    // without a check of its own.
    if (w_.plot->Tracing()) w_.plot->StopTrace();
    if (w_.plot->Marks().curve == curve)
        w_.plot->SetMarks({});
    else if (w_.plot->Marks().curve > curve) {
        // Marks on a later curve follow it down one place: with marks on curve 2, removing curve 1
        // makes them belong to curve 1. Marks on an earlier curve need no change.
        PlotMarks marks = w_.plot->Marks();
        --marks.curve;
        w_.plot->SetMarks(std::move(marks));
    }
    curves_.erase(curves_.begin() + curve);
    ListCurves();
    // The next curve moves into the row and becomes current, or the one before it when the last
    // was removed: of three, removing row 2 selects row 1. With none left this gives -1, no
    // current row.
    w_.functions->setCurrentRow(std::min(curve, static_cast<int>(curves_.size()) - 1));
    Redraw();
}

// Rebuilds the list from curves_, one row per curve in the same order, and keeps the current row
// if it still exists. If it does not, the caller has to choose another.
void PlotForm::ListCurves() {
    const int current = w_.functions->currentRow();
    // Without this, clearing the list would report row -1 and restoring the row would report it
    // again, each time changing the plot's current curve and perhaps restarting a trace.
    const QSignalBlocker quiet(w_.functions);
    w_.functions->clear();
    for (const ShownCurve& curve : curves_) {
        QString line;
        // The text no longer parses; the row stays, showing the reason in place of a formula.
        if (!curve.function) {
            line = curve.text + QStringLiteral(": ") + curve.fault;
        } else if (FindFunction(curve.function->Label().c_str()) >= 0) {
            line = QString::fromStdString(curve.function->Label()) + QStringLiteral("(x) = ") +
                   QString::fromStdString(curve.function->Formula());
        } else {
            line = curve.text;
        }
        QPixmap swatch(12, 12);
        swatch.fill(curve.colour);
        auto* item = new QListWidgetItem(QIcon(swatch), line, w_.functions);
        // The colour is fixed in the item here, which is why a palette change has to rebuild the
        // list.
        item->setForeground(palette().color(QPalette::Text));
        item->setData(Qt::AccessibleTextRole, line);
    }
    if (current >= 0 && current < w_.functions->count()) w_.functions->setCurrentRow(current);
}

// Parses each curve's text again, as a stored function it names may have changed. A curve that
// fails stays in place without a function: indexes and colours hold, the tools refuse it, and a
// later call can bring it back.
void PlotForm::FunctionsChanged() {
    for (ShownCurve& curve : curves_) {
        // New for each curve, so one curve's fault is not carried over to the next.
        std::string fault;
        curve.function = FunctionOfX::Parse(curve.text.toStdString(), fault);
        curve.fault = QString::fromStdString(fault);
    }
    ListCurves();
    ValuesChanged();
}

// Brings the plot up to date without moving a view the user chose: a fitted view is fitted again,
// another is just sampled again.
void PlotForm::Redraw() {
    if (w_.plot->Fitted()) {
        w_.plot->ResetView();
    } else {
        w_.plot->Resample();
    }
}

void PlotForm::ValuesChanged() {
    Redraw();
    // Results and marks of values that may no longer hold.
    w_.plot->SetMarks({});
    ListResults({}, QStringLiteral("f(x)"));
}

// Shows the traced point in the status bar, and clears the bar when tracing has ended.
void PlotForm::ShowTrace() {
    const PlotView& plot = *w_.plot;
    if (!plot.Tracing()) {
        SetStatus(QString());
        return;
    }
    const ShownCurve& curve = curves_[static_cast<std::size_t>(plot.TraceCurve())];
    if (w_.functions->currentRow() != plot.TraceCurve()) {
        // The row handler would otherwise call StartTrace for the trace that is being reported
        // here.
        const QSignalBlocker quiet(w_.functions);
        w_.functions->setCurrentRow(plot.TraceCurve());
    }
    const QString x = Number(plot.TraceX());
    if (!curve.function) {
        SetStatus(curve.text + QStringLiteral(": ") + curve.fault);
        return;
    }
    const Point p = curve.function->At(plot.TraceX());
    const QString name = QString::fromStdString(curve.function->Label());
    const QString value = p.Defined() ? Number(p.value) : PointFault(p);
    // The three texts go in with one arg call: the name may be a formula, and separate calls would
    // take a "%" and digit inside it for a placeholder.
    SetStatus(QStringLiteral("x = %1   %2 = %3").arg(x, name, value));
}

// Starts from the visible range and replaces each bound that has been typed: with -10 to 10 in
// view and just "3" in To, the result is -10 to 3. The bounds are not put in order here. On false
// the fault is in the status bar, the bad field has the focus, and the outputs must not be used.
bool PlotForm::ToolRange(long double& from, long double& to) {
    const PlotRange& visible = w_.plot->Range();
    from = visible.xFrom;
    to = visible.xTo;
    for (auto [edit, bound] : {std::pair{w_.from, &from}, std::pair{w_.to, &to}}) {
        if (edit->text().trimmed().isEmpty()) continue;
        std::string fault;
        const auto value = ReadArgument(edit->text().toStdString(), true, fault);
        if (!value) {
            SetStatus(edit->accessibleName() + QStringLiteral(": ") + QString::fromStdString(fault));
            edit->setFocus();
            return false;
        }
        *bound = *value;
    }
    return true;
}

// Lists the current function at evenly stepped points. Everything that can be refused (no
// function, a bound, the step, the grid) is checked before any result is replaced, so a refusal
// leaves the previous list standing.
void PlotForm::TableClick() {
    const int curve = CurrentCurve();
    if (curve < 0 || !curves_[static_cast<std::size_t>(curve)].function) {
        SetStatus(QStringLiteral("no function to list"));
        return;
    }
    long double from = 0, to = 0;
    if (!ToolRange(from, to)) return;
    // Used when Step is empty: 0 to 5 gives 0.5.
    long double step = (to - from) / 10;
    if (!w_.step->text().trimmed().isEmpty()) {
        std::string fault;
        const auto value = ReadArgument(w_.step->text().toStdString(), false, fault);
        if (!value) {
            SetStatus(QStringLiteral("Step: ") + QString::fromStdString(fault));
            w_.step->setFocus();
            return;
        }
        step = *value;
    }
    std::string fault;
    const auto grid = TableGrid::Make(from, to, step, fault);
    if (!grid) {
        SetStatus(QString::fromStdString(fault));
        return;
    }
    // Refers into curves_, so it holds while the vector is left alone, as it is in this method.
    const FunctionOfX& f = *curves_[static_cast<std::size_t>(curve)].function;
    std::vector<ResultsModel::Row> rows;
    rows.reserve(static_cast<std::size_t>(grid->Rows()));
    {
        const QuietEvaluation quiet;
        for (std::int64_t k = 0; k < grid->Rows(); ++k) {
            ResultsModel::Row row;
            row.hasX = true;
            // Each x is asked for by row number instead of adding the step up here, where rounding
            // errors would gather over many rows.
            row.x = grid->X(k);
            const Point p = f.Value(row.x);
            if (p.Defined()) {
                row.hasValue = true;
                row.value = p.value;
            } else {
                // An undefined point keeps its row and says why, and the table goes on to the next
                // one.
                row.fault = PointFault(p);
            }
            rows.push_back(std::move(row));
        }
    }
    ListResults(std::move(rows), ValueHeader(f));
    // Marks left by another tool would belong to results no longer listed.
    w_.plot->SetMarks({});
    SetStatus(QStringLiteral("%1 rows").arg(grid->Rows()));
}

void PlotForm::RootsClick() {
    const int curve = CurrentCurve();
    if (curve < 0 || !curves_[static_cast<std::size_t>(curve)].function) {
        SetStatus(QStringLiteral("no function to solve"));
        return;
    }
    long double from = 0, to = 0;
    if (!ToolRange(from, to)) return;
    const FunctionOfX& f = *curves_[static_cast<std::size_t>(curve)].function;
    const RootsResult found = FindRoots(f, from, to);
    std::vector<ResultsModel::Row> rows;
    PlotMarks marks;
    marks.curve = curve;
    for (const long double root : found.roots) {
        ResultsModel::Row row;
        row.what = QStringLiteral("root");
        row.hasX = true;
        row.x = root;
        rows.push_back(row);
        // A root lies on the x axis, so its mark needs no evaluation.
        marks.points.push_back({root, 0});
    }
    ListResults(std::move(rows), QString());
    w_.plot->SetMarks(std::move(marks));
    if (found.roots.empty()) {
        // An empty result has two meanings: the search ran and found nothing, or it has a fault to
        // report, which then takes the place of the plain message.
        SetStatus(found.fault.empty() ? QStringLiteral("no root between %1 and %2").arg(Number(from), Number(to))
                                      : QString::fromStdString(found.fault));
    } else {
        SetStatus(QStringLiteral("%1 root(s) between %2 and %3").arg(found.roots.size()).arg(Number(from), Number(to)));
    }
}

void PlotForm::ExtremaClick() {
    const int curve = CurrentCurve();
    if (curve < 0 || !curves_[static_cast<std::size_t>(curve)].function) {
        SetStatus(QStringLiteral("no function to search"));
        return;
    }
    long double from = 0, to = 0;
    if (!ToolRange(from, to)) return;
    const FunctionOfX& f = *curves_[static_cast<std::size_t>(curve)].function;
    const ExtremaResult found = FindExtrema(f, from, to);
    std::vector<ResultsModel::Row> rows;
    PlotMarks marks;
    marks.curve = curve;
    for (const Extremum& extremum : found.extrema) {
        ResultsModel::Row row;
        row.what = extremum.maximum ? QStringLiteral("max") : QStringLiteral("min");
        row.hasX = row.hasValue = true;
        // x only to the digits the flat top leaves sure, as the console lists it.
        row.x = SureValue(extremum.x, extremum.xError);
        row.value = extremum.y;
        rows.push_back(row);
        // The mark uses x as found, while the listed x is cut to its sure digits.
        marks.points.push_back({extremum.x, extremum.y});
    }
    ListResults(std::move(rows), ValueHeader(f));
    w_.plot->SetMarks(std::move(marks));
    if (found.extrema.empty()) {
        SetStatus(found.fault.empty()
                      ? QStringLiteral("no minimum or maximum between %1 and %2").arg(Number(from), Number(to))
                      : QString::fromStdString(found.fault));
    } else {
        SetStatus(
            QStringLiteral("%1 extrema between %2 and %3").arg(found.extrema.size()).arg(Number(from), Number(to)));
    }
}

void PlotForm::IntegralClick() {
    const int curve = CurrentCurve();
    if (curve < 0 || !curves_[static_cast<std::size_t>(curve)].function) {
        SetStatus(QStringLiteral("no function to integrate"));
        return;
    }
    long double from = 0, to = 0;
    if (!ToolRange(from, to)) return;
    const FunctionOfX& f = *curves_[static_cast<std::size_t>(curve)].function;
    const IntegralResult found = Integrate(f, from, to);
    PlotMarks marks;
    marks.curve = curve;
    // A failed integration also clears the earlier rows and marks, so the fault does not stand
    // beside an older number.
    if (!found.ok) {
        ListResults({}, QString());
        w_.plot->SetMarks(std::move(marks));
        SetStatus(QString::fromStdString(found.fault));
        return;
    }
    ResultsModel::Row row;
    row.what = QStringLiteral("integral");
    row.hasValue = true;
    // Only the digits the bound leaves sure, also when taken or stored.
    row.value = SureValue(found.value, found.error);
    // The bound beside the value: never below the true error.
    ResultsModel::Row error;
    error.what = QStringLiteral("error");
    error.hasValue = true;
    error.value = found.error;
    ListResults({row, error}, QStringLiteral("value"));
    // Marks the interval as typed or seen, which the plot has as an area instead of single points.
    marks.area = std::pair{from, to};
    w_.plot->SetMarks(std::move(marks));
    // Row 0, column 2 is the integral's value. Making it current lets the user copy, store or send
    // it at once, without choosing a cell.
    w_.results->setCurrentIndex(model_->index(0, 2));
    SetStatus(QStringLiteral("integral from %1 to %2 in %3 evaluations")
                  .arg(Number(from), Number(to))
                  .arg(found.evaluations));
}

QString PlotForm::CurrentNumberText() const { return model_->NumberText(w_.results->currentIndex()); }

// With no number chosen the clipboard keeps what it had.
void PlotForm::CopyNumber() {
    const QString text = CurrentNumberText();
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void PlotForm::SavePictureClick() {
    const auto path =
        platform::ShowFileDialog(this, {platform::FileDialogRequest::Kind::Save, QStringLiteral("plot.png"),
                                        QStringLiteral("Pictures (*.png *.svg)")});
    // No path means no file was chosen, which ends the command without a message.
    if (!path) return;
    std::string bytes;
    // The file name's ending picks the format: .svg in any case gives the vector picture, any
    // other name gets PNG bytes.
    if (path->endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        // The core's picture, as the console writes it, of the plot as shown.
        const PlotSize area = SvgPlotArea(SvgPage({w_.plot->width(), w_.plot->height()}));
        const Plot plot = w_.plot->Sampled(area.width, area.height);
        if (!plot.fault.empty()) {
            SetStatus(QString::fromStdString(plot.fault));
            return;
        }
        bytes = PlotSvg(plot);
    } else {
        QByteArray png;
        // The PNG is made in memory first, so that both formats go to disk through the same atomic
        // write and report problems alike.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        w_.plot->Picture().save(&buffer, "PNG");
        // The size is given because PNG data contains zero bytes, which would end a plain C string
        // early.
        bytes.assign(png.constData(), static_cast<std::size_t>(png.size()));
    }
    if (const FileProblem problem = WriteFileAtomically(path->toStdString(), bytes)) {
        SetStatus(QString::fromStdString(NotSavedText(path->toStdString(), FileProblemText(problem))));
        return;
    }
    SetStatus(QStringLiteral("saved ") + *path);
}

// One line per row, with a line end after the last as well. Cells a row does not have are left
// out, not written empty: a table row gives x and value, a root "root" and x, and an undefined
// point x and "error: " with the reason.
QString PlotForm::ResultsText() const {
    QString text;
    for (const ResultsModel::Row& row : model_->Rows()) {
        QStringList cells;
        if (!row.what.isEmpty()) cells << row.what;
        if (row.hasX) cells << model_->Text(row.x);
        if (row.hasValue) {
            cells << model_->Text(row.value);
        } else if (!row.fault.isEmpty()) {
            cells << QStringLiteral("error: ") + row.fault;
        }
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

void PlotForm::SaveTableClick() {
    // Checked before the dialog, so nobody is asked for a file name with nothing to write.
    if (model_->Rows().empty()) {
        SetStatus(QStringLiteral("nothing listed to save"));
        return;
    }
    const auto path =
        platform::ShowFileDialog(this, {platform::FileDialogRequest::Kind::Save, QStringLiteral("table.txt"),
                                        QStringLiteral("Tab-separated text (*.txt *.tsv)")});
    if (!path) return;
    if (const FileProblem problem = WriteFileAtomically(path->toStdString(), ResultsText().toStdString())) {
        SetStatus(QString::fromStdString(NotSavedText(path->toStdString(), FileProblemText(problem))));
        return;
    }
    SetStatus(QStringLiteral("saved ") + *path);
}

void PlotForm::changeEvent(QEvent* e) {
    Form::changeEvent(e);
    if (e->type() != QEvent::PaletteChange) return;
    // The colour is worked out again from the index kept with the curve, so each curve keeps its
    // place in the sequence when the background turns dark or light.
    for (ShownCurve& curve : curves_) curve.colour = CurveColour(curve.colourIndex, palette());
    ListCurves();
    // The values are unchanged, so a repaint is enough and no function is evaluated again here.
    w_.plot->update();
}

void PlotForm::keyPressEvent(QKeyEvent* e) {
    // Delete in the list of functions takes the current one out of the plot.
    if (e->key() == Qt::Key_Delete && w_.functions->hasFocus()) {
        platform::RunCommand([this] { RemoveClick(); });
        return;
    }
    Form::keyPressEvent(e);
}

}  // namespace vorbex
