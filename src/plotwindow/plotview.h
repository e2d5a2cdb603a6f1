// The plot itself: the axes, the curves as the core samples them, the marks of
// the tools and the trace cursor, moved about by the keys and the mouse.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "functiontools/function.h"
#include "functiontools/plot.h"
#include "settings/plotplace.h"

namespace vorbex {

// A function shown in the plot: what the user gave (a name or a formula) and,
// while it parses, the function it names now.
struct ShownCurve {
    QString text;
    std::optional<FunctionOfX> function;
    QString fault;        // why it does not parse, when it does not
    int colourIndex = 0;  // its colour, in the palette of the theme in force
    QColor colour;
    // Pieces of the curve in the plane, sampled by the core for the current range and size.
    std::vector<PlotPiece> pieces;
};

// What the tools mark: roots and extrema as points, an integral as an area.
struct PlotMarks {
    int curve = -1;
    std::vector<PlotPoint> points;
    std::optional<std::pair<long double, long double>> area;  // from, to
};

class PlotView : public QWidget {
    Q_OBJECT

public:
    explicit PlotView(QWidget* parent = nullptr);

    // The curves drawn; the view samples them again whenever the range or its size changes.
    void SetCurves(std::vector<ShownCurve>* curves) { curves_ = curves; }
    // Samples every curve again: after a function or the angle unit changed.
    void Resample();

    const PlotRange& Range() const { return range_; }
    // A range of the user's own: the initial view no longer.
    void SetRange(const PlotRange& range);
    // Whether the range is the initial view, fitted to the curves.
    bool Fitted() const { return fitted_; }
    // The initial view: x from -10 to 10 and y as the values of the curves there ask.
    void ResetView();
    // The y range the core chooses for the curves over [xFrom, xTo].
    PlotRange FittedRange(long double xFrom, long double xTo) const;
    // The curves as the core samples them for the range at a size; their defined ones only.
    Plot Sampled(int width, int height) const;

    void Pan(double dx, double dy);  // in parts of the range's width and height
    // Zooms about the centre: a factor above 1 shows more of the plane.
    void Zoom(double xFactor, double yFactor);

    void SetMarks(PlotMarks marks);
    const PlotMarks& Marks() const { return marks_; }

    // The trace cursor: on a curve at one x, or off.
    bool Tracing() const { return traceCurve_ >= 0; }
    int TraceCurve() const { return traceCurve_; }
    long double TraceX() const { return traceX_; }
    void StartTrace(int curve, long double x);
    // The curve the trace starts on: the window's current function.
    void SetCurrentCurve(int curve) { currentCurve_ = curve; }
    void StopTrace();
    // Moves the trace cursor by whole pixel columns, panning when it leaves the view.
    void MoveTrace(int columns);
    // The next curve that is defined, in the given direction.
    void NextTraceCurve(int direction);

    // The plot as drawn, with the curves' names in a corner: the PNG picture.
    QImage Picture();

    // The plane's x at the middle of pixel column `column`, and back.
    long double XAt(double column) const;
    double ColumnOf(long double x) const;
    double RowOf(long double y) const;

signals:
    // The range changed (pan, zoom, Home); the window's tools follow it.
    void RangeChanged();
    // The trace cursor moved or stopped.
    void TraceChanged();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void SampleCurves();
    void DrawAxes(class QPainter& painter) const;
    void DrawCurves(QPainter& painter) const;
    void DrawMarks(QPainter& painter) const;
    void DrawTrace(QPainter& painter) const;
    QPointF Pixel(long double x, long double y) const;

    std::vector<ShownCurve>* curves_ = nullptr;
    void ShowRange(const PlotRange& range);

    PlotRange range_;
    bool fitted_ = true;
    // The curves changed while the plot was hidden: sampled when it shows.
    bool stale_ = false;
    bool refit_ = false;  // and the initial view fitted to them again
    PlotMarks marks_;
    int traceCurve_ = -1;
    int currentCurve_ = 0;
    long double traceX_ = 0;
    // A press not yet moved far enough to be a drag, or the drag under way.
    std::optional<QPoint> pressedAt_;
    std::optional<PlotRange> dragFrom_;
};

}  // namespace vorbex
