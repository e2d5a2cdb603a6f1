// The Plot window: functions of x plotted beside the calculator, with a trace
// cursor and the function tools over the visible range or a typed one.
#pragma once

#include <QString>
#include <vector>

#include "platform/form.h"
#include "platform/statusbar.h"
#include "plotwindow/plotview.h"
#include "plotwindow/resultsmodel.h"
#include "settings/settings.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace vorbex {

class PlotForm : public platform::Form {
    Q_OBJECT

public:
    struct Controls {
        QLineEdit* formula = nullptr;
        QPushButton* add = nullptr;
        QListWidget* functions = nullptr;
        QPushButton* remove = nullptr;
        PlotView* plot = nullptr;
        QLineEdit* from = nullptr;
        QLineEdit* to = nullptr;
        QLineEdit* step = nullptr;
        QPushButton* table = nullptr;
        QPushButton* roots = nullptr;
        QPushButton* extrema = nullptr;
        QPushButton* integral = nullptr;
        QTableView* results = nullptr;
        QPushButton* toCommandLine = nullptr;
        QPushButton* storeVariable = nullptr;
        QPushButton* savePicture = nullptr;
        QPushButton* saveTable = nullptr;
        platform::SimpleStatusBar* status = nullptr;
    };

    // `settings` is the main window's record; decimalPlaces is read at each listing.
    explicit PlotForm(const Settings& settings, QWidget* parent = nullptr);
    ~PlotForm() override;

    const Controls& Widgets() const { return w_; }
    const std::vector<ShownCurve>& Curves() const { return curves_; }

    // Adds a function (a stored function's name or a formula of x) to the plot,
    // or makes it the current one when it is there already. False, with the
    // message in the status line, when it does not parse.
    bool AddFunction(const QString& text);
    // The functions' formulas again: one was edited, deleted or added, or a file was loaded.
    void FunctionsChanged();
    // The values again: the angle unit changed. The tools' results go.
    void ValuesChanged();
    // The curves again: a variable a formula may use changed. The results stay.
    void RedrawCurves() { Redraw(); }

    // The tools, as their buttons run them, over the current function.
    void TableClick();
    void RootsClick();
    void ExtremaClick();
    void IntegralClick();
    // The listed number under the cursor, at the calculator's digits; empty when none.
    QString CurrentNumberText() const;
    void CopyNumber();
    // The plot as PNG, or as the core's SVG for a name ending in ".svg".
    void SavePictureClick();
    // The listed results as tab-separated lines, as a spreadsheet takes them.
    void SaveTableClick();
    QString ResultsText() const;

    QString StatusText() const;

    // Its outer bounds and, unless it is the initial one, its view.
    PlotPlace Place() const;
    // Puts the window there; the view shows once a function is plotted.
    void ApplyPlace(const PlotPlace& place);

signals:
    // A listed number for the command line, as text.
    void TakeToCommandLine(const QString& text);
    // A listed number to store as a variable: the text shown and the exact value.
    void StoreAsVariable(const QString& shown, long double value);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // A new theme gives the curves the colours that read on it.
    void changeEvent(QEvent* e) override;

private:
    void BuildControls();
    int CurrentCurve() const;
    void ListCurves();
    void RemoveClick();
    void ShowTrace();
    // The curves sampled again; the initial view fitted to them again while it is shown.
    void Redraw();
    void SetStatus(const QString& text);
    // The range the tools work on: the typed bounds, each empty one the visible range's.
    bool ToolRange(long double& from, long double& to);
    QString Number(long double value) const;
    void ListResults(std::vector<ResultsModel::Row> rows, const QString& valueHeader);

    const Settings& settings_;
    Controls w_;
    std::vector<ShownCurve> curves_;
    ResultsModel* model_ = nullptr;
    int nextColour_ = 0;
    // A view to show instead of the initial one when the first function comes.
    std::optional<PlotRange> placedView_;
};

}  // namespace vorbex
