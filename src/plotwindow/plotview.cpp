/*
 * Shows curves over a range of x and y and lets keys, mouse and wheel move that range or a trace
 * cursor. Changes of range pass through ShowRange, which stores the range, samples the curves
 * again, asks for a repaint and then signals. Painting draws the stored pieces with the current
 * range, so the two have to change together. The curve list is reached through a pointer that may
 * be null. While the widget is hidden, sampling and fitting are only noted in stale_ and refit_,
 * and showEvent catches up.
 */
#include "plotwindow/plotview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace vorbex {

namespace {

constexpr double kPanStep = 0.1;    // of the range, per arrow key
constexpr double kZoomStep = 1.25;  // per + or - key, or wheel notch
// Measured as horizontal plus vertical distance, so 2 pixels each way already start a drag.
constexpr int kDragThreshold = 4;   // pixels before a press becomes a drag
constexpr int kTraceFastStep = 10;  // columns per Ctrl+arrow while tracing
// In pixels, so marks keep their size at every zoom. The trace ring is one pixel larger and
// encloses a mark at the same point.
constexpr double kMarkRadius = 4;

// The narrowest range the plot shows, relative to its place: below it the
// pixels would no longer have different x.
bool RangeUsable(long double from, long double to) {
    const long double span = to - from;
    const long double size = std::max(std::fabs(from), std::fabs(to));
    // The finite test also rejects NaN bounds. Around x = 1e6 the span must exceed 1e-9.
    return std::isfinite(span) && span > 0 && span > size * 1e-15L && span < 1e300L;
}

}  // namespace

PlotView::PlotView(QWidget* parent) : QWidget(parent) {
    // Keyboard focus by Tab or click is what brings the arrow keys to keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    // At 160 columns or more, the tenth of the range that MoveTrace scrolls is at least 16
    // columns, more than a fast step of 10.
    setMinimumSize(160, 120);
    setAccessibleName(QStringLiteral("Plot"));
}

// Gives the x at the middle of a pixel column and is the inverse of ColumnOf. With x from 0 to 10
// over 100 pixels, column 0 is x = 0.05, and ColumnOf(0.05) is 0 again.
long double PlotView::XAt(double column) const {
    const int w = std::max(1, width());
    return range_.xFrom + (range_.xTo - range_.xFrom) * static_cast<long double>(column + 0.5) / w;
}

double PlotView::ColumnOf(long double x) const {
    const int w = std::max(1, width());
    return static_cast<double>((x - range_.xFrom) / (range_.xTo - range_.xFrom) * w) - 0.5;
}

// Rows grow downwards, so yTo is row 0 and yFrom is row h. With y from -10 to 10 over 200 pixels,
// y = 5 lands on row 50.
double PlotView::RowOf(long double y) const {
    const int h = std::max(1, height());
    return static_cast<double>((range_.yTo - y) / (range_.yTo - range_.yFrom) * h);
}

// Column c covers [c, c+1] in the painter's coordinates.
QPointF PlotView::Pixel(long double x, long double y) const { return {ColumnOf(x) + 0.5, RowOf(y)}; }

// A range set from here no longer counts as the fitted view. ResetView calls ShowRange directly,
// because going through here would clear the flag it has just set.
void PlotView::SetRange(const PlotRange& range) {
    fitted_ = false;
    ShowRange(range);
}

void PlotView::ShowRange(const PlotRange& range) {
    // An unusable range is dropped without a signal and the old view stays, which is what ends
    // endless zooming in or out.
    if (!RangeUsable(range.xFrom, range.xTo) || !RangeUsable(range.yFrom, range.yTo)) return;
    if (range == range_) return;
    // Must come before SampleCurves, which reads range_, and before the signals, so that receivers
    // see the new view with its new samples.
    range_ = range;
    SampleCurves();
    update();
    emit RangeChanged();
    if (Tracing()) emit TraceChanged();
}

namespace {

// Copies the functions in list order and leaves out entries without one. SampleCurves relies on
// that order to hand the results back.
std::vector<FunctionOfX> DefinedFunctions(const std::vector<ShownCurve>* curves) {
    std::vector<FunctionOfX> functions;
    if (curves) {
        for (const ShownCurve& curve : *curves)
            if (curve.function) functions.push_back(*curve.function);
    }
    return functions;
}

}  // namespace

PlotRange PlotView::FittedRange(long double xFrom, long double xTo) const {
    const std::vector<FunctionOfX> functions = DefinedFunctions(curves_);
    if (functions.empty()) return {xFrom, xTo, -10, 10};
    // No y range is passed, so the sampling picks one and returns it in plot.frame. An empty list
    // or a fault falls back to -10 to 10.
    const Plot plot = SamplePlot(functions, {xFrom, xTo, std::max(1, width()), std::max(1, height()), std::nullopt});
    if (!plot.fault.empty()) return {xFrom, xTo, -10, 10};
    return {xFrom, xTo, plot.frame.yMin, plot.frame.yMax};
}

Plot PlotView::Sampled(int w, int h) const {
    return SamplePlot(DefinedFunctions(curves_), {range_.xFrom, range_.xTo, w, h, std::pair{range_.yFrom, range_.yTo}});
}

void PlotView::ResetView() {
    fitted_ = true;
    // The fit depends on the widget's size and samples the functions, so for a hidden plot it
    // waits for showEvent.
    if (!isVisible()) {
        refit_ = true;
        return;
    }
    refit_ = false;
    const PlotRange initial = FittedRange(-10, 10);
    // ShowRange does nothing for an unchanged range, but the functions may have changed, so the
    // curves are sampled here instead.
    if (initial == range_) {
        Resample();
        return;
    }
    ShowRange(initial);
}

// For curves that changed under an unchanged range. A running trace signals too, as its value may
// differ now although its x does not.
void PlotView::Resample() {
    SampleCurves();
    update();
    if (Tracing()) emit TraceChanged();
}

void PlotView::SampleCurves() {
    if (!curves_) return;
    // A hidden plot costs nothing: the Functions window and the command line change it often.
    stale_ = !isVisible();
    if (stale_) return;
    // Cleared before sampling, so that a fault leaves an empty plot and not the curves of an
    // earlier range.
    for (ShownCurve& curve : *curves_) curve.pieces.clear();
    Plot plot = Sampled(std::clamp(width(), 1, kPlotSizeLimit), std::clamp(height(), 1, kPlotSizeLimit));
    if (!plot.fault.empty()) return;
    // The results hold no entry for a curve without a function, so the iterator advances only on
    // curves that have one. For a list of A, an empty entry and C, the second result goes to C.
    auto sampled = plot.curves.begin();
    for (ShownCurve& curve : *curves_) {
        if (curve.function && sampled != plot.curves.end()) curve.pieces = std::move((sampled++)->pieces);
    }
}

// The arguments are fractions of the visible range: dx = 0.1 turns -10 to 10 into -8 to 12. A
// positive dy moves the view to larger y.
void PlotView::Pan(double dx, double dy) {
    const long double w = range_.xTo - range_.xFrom, h = range_.yTo - range_.yFrom;
    SetRange({range_.xFrom + dx * w, range_.xTo + dx * w, range_.yFrom + dy * h, range_.yTo + dy * h});
}

// Scales about the centre of the view, and a factor below 1 zooms in: 0.8 turns -10 to 10 into -8
// to 8. A factor of 1 leaves that axis alone.
void PlotView::Zoom(double xFactor, double yFactor) {
    const long double cx = (range_.xFrom + range_.xTo) / 2, cy = (range_.yFrom + range_.yTo) / 2;
    const long double hw = (range_.xTo - range_.xFrom) / 2 * xFactor;
    const long double hh = (range_.yTo - range_.yFrom) / 2 * yFactor;
    SetRange({cx - hw, cx + hw, cy - hh, cy + hh});
}

// Marks are kept in plot coordinates and follow the view without new sampling. The curve index is
// checked when they are drawn.
void PlotView::SetMarks(PlotMarks marks) {
    marks_ = std::move(marks);
    update();
}

void PlotView::StartTrace(int curve, long double x) {
    // An index outside the list is ignored, and a trace already running stays as it was.
    if (!curves_ || curve < 0 || curve >= static_cast<int>(curves_->size())) return;
    traceCurve_ = curve;
    traceX_ = x;
    update();
    emit TraceChanged();
}

void PlotView::StopTrace() {
    if (!Tracing()) return;
    // Set before the signal, so that receivers already find the trace ended.
    traceCurve_ = -1;
    update();
    emit TraceChanged();
}

void PlotView::MoveTrace(int columns) {
    if (!Tracing()) return;
    // On the pixel grid, so that a step right and one left come back to the same x.
    const double column = std::round(ColumnOf(traceX_)) + columns;
    if (column < 0 || column >= width()) {
        const long double shift = (range_.xTo - range_.xFrom) * (column < 0 ? -kPanStep : kPanStep);
        // Has to use the old range, before ShowRange moves it. With 0 to 40 over 400 pixels, a
        // step right from column 399 gives x = 40.05; the view becomes 4 to 44 and the trace sits
        // at column 360.
        traceX_ = XAt(column);
        fitted_ = false;
        ShowRange({range_.xFrom + shift, range_.xTo + shift, range_.yFrom, range_.yTo});
        // The scroll need not be a whole number of columns, 40.5 at a width of 405, so the trace
        // is put back on the new pixel grid.
        traceX_ = XAt(std::round(ColumnOf(traceX_)));
    } else {
        traceX_ = XAt(column);
    }
    update();
    emit TraceChanged();
}

void PlotView::NextTraceCurve(int direction) {
    if (!curves_ || curves_->empty()) return;
    const int count = static_cast<int>(curves_->size());
    int curve = Tracing() ? traceCurve_ : std::clamp(currentCurve_, 0, count - 1);
    for (int step = 0; step < count; ++step) {
        // The remainder of a negative number is negative in C++, hence the added count: from curve
        // 0 of 3 with direction -1 this gives -1, then 2. Direction 0 stays on the starting curve.
        curve = ((curve + direction) % count + count) % count;
        if ((*curves_)[static_cast<std::size_t>(curve)].function) break;
    }
    const int middleColumn = width() / 2;
    // Changing curves keeps the x, so values can be compared at one place. A new trace starts in
    // the middle of the view.
    StartTrace(curve, Tracing() ? traceX_ : XAt(middleColumn));
}

void PlotView::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A pending fit comes first and samples the curves itself, so the stale samples need no
    // separate pass.
    if (refit_) {
        ResetView();
    } else if (stale_) {
        SampleCurves();
    }
}

QImage PlotView::Picture() {
    // Renders the widget as painted, including marks and trace. The legend below is added to the
    // image and never appears in the window.
    QImage image = grab().toImage();
    if (!curves_) return image;
    QPainter painter(&image);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int line = metrics.height() + 2;
    int widest = 0, shown = 0;
    // A first pass finds the widest label and the number of rows, because the backing box has to
    // be painted before the text on it.
    for (const ShownCurve& curve : *curves_) {
        if (!curve.function) continue;
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(curve.function->Label())));
        ++shown;
    }
    if (shown == 0) return image;
    QColor back = palette().color(QPalette::Base);
    back.setAlpha(220);
    painter.fillRect(4, 4, widest + 30, shown * line + 6, back);
    int row = 7;
    for (const ShownCurve& curve : *curves_) {
        if (!curve.function) continue;
        painter.fillRect(9, row + (line - 10) / 2, 10, 10, curve.colour);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(26, row + metrics.ascent() + 1, QString::fromStdString(curve.function->Label()));
        row += line;
    }
    return image;
}

void PlotView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The number of samples follows the size, while the range stays the same. On a hidden plot
    // this only marks the curves stale.
    SampleCurves();
}

void PlotView::keyPressEvent(QKeyEvent* e) {
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const int direction = e->key() == Qt::Key_Left ? -1 : 1;
            // Shift takes precedence over a trace, so the view can be zoomed along one axis while
            // tracing.
            if (Tracing() && !shift) {
                MoveTrace(direction * (ctrl ? kTraceFastStep : 1));
            } else if (shift) {
                Zoom(direction < 0 ? kZoomStep : 1 / kZoomStep, 1);
            } else {
                Pan(direction * kPanStep, 0);
            }
            return;
        }
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const int direction = e->key() == Qt::Key_Down ? -1 : 1;
            if (Tracing() && !shift) {
                // Negated because Up goes to the previous curve in the list and Down to the next.
                NextTraceCurve(-direction);
            } else if (shift) {
                Zoom(1, direction < 0 ? kZoomStep : 1 / kZoomStep);
            } else {
                Pan(0, direction * kPanStep);
            }
            return;
        }
        case Qt::Key_Plus:
        // On many keyboards plus is Shift with the equals key, so the unshifted key zooms in as
        // well.
        case Qt::Key_Equal: Zoom(1 / kZoomStep, 1 / kZoomStep); return;
        case Qt::Key_Minus:
        case Qt::Key_Underscore: Zoom(kZoomStep, kZoomStep); return;
        case Qt::Key_Home: ResetView(); return;
        case Qt::Key_T:
            if (Tracing()) {
                StopTrace();
            } else {
                NextTraceCurve(0);
            }
            return;
        case Qt::Key_Escape:
            // Escape is used up only by ending a trace. Otherwise it goes on to the base class,
            // like any key not handled here, and can reach the parent window.
            if (Tracing()) {
                StopTrace();
                return;
            }
            break;
        default: break;
    }
    QWidget::keyPressEvent(e);
}

void PlotView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    pressedAt_ = e->position().toPoint();
    // A press alone is neither click nor drag; dragFrom_ stays empty until the mouse has moved far
    // enough, and the release reads it to tell them apart.
    dragFrom_.reset();
}

void PlotView::mouseMoveEvent(QMouseEvent* e) {
    if (!pressedAt_) return;
    const QPoint moved = e->position().toPoint() - *pressedAt_;
    if (!dragFrom_ && moved.manhattanLength() < kDragThreshold) return;
    // Remembers the range at the start of the drag. Each move is worked out from it and not from
    // the last move, so rounding does not add up, and going back to the start restores the view.
    if (!dragFrom_) dragFrom_ = range_;
    const long double w = dragFrom_->xTo - dragFrom_->xFrom, h = dragFrom_->yTo - dragFrom_->yFrom;
    // The content follows the mouse: 50 pixels to the right with 0 to 40 over 400 pixels gives dx
    // = -5 and a view of -5 to 35. The sign differs for y because rows grow downwards.
    const long double dx = -moved.x() * w / std::max(1, width()), dy = moved.y() * h / std::max(1, height());
    SetRange({dragFrom_->xFrom + dx, dragFrom_->xTo + dx, dragFrom_->yFrom + dy, dragFrom_->yTo + dy});
}

void PlotView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !pressedAt_) return QWidget::mouseReleaseEvent(e);
    // Read before the resets below, which clear the state for the next press on every path.
    const bool click = !dragFrom_;
    const QPoint at = *pressedAt_;
    pressedAt_.reset();
    dragFrom_.reset();
    if (!click || !curves_) return;
    // The curve drawn nearest to the click at its column, else the one traced.
    const long double x = XAt(at.x());
    int nearest = -1;
    double distance = 0;
    for (int i = 0; i < static_cast<int>(curves_->size()); ++i) {
        const ShownCurve& curve = (*curves_)[static_cast<std::size_t>(i)];
        if (!curve.function) continue;
        const Point p = curve.function->At(x);
        // A function undefined at this x counts as extremely far, so it is picked only when no
        // function has a value there, and then the first one in the list wins.
        const double d = p.Defined() ? std::fabs(RowOf(p.value) - at.y()) : 1e300;
        if (nearest < 0 || d < distance) {
            nearest = i;
            distance = d;
        }
    }
    if (nearest >= 0) StartTrace(nearest, x);
}

void PlotView::wheelEvent(QWheelEvent* e) {
    // Qt reports 120 units per notch of a usual wheel. Finer devices send less and zoom by a
    // fraction of a step; a purely sideways turn gives 0.
    const double notches = e->angleDelta().y() / 120.0;
    if (notches == 0) return;
    const double factor = std::pow(kZoomStep, -notches);
    // About the point under the mouse, which stays where it is.
    const QPointF at = e->position();
    // XAt adds half a pixel to reach a column's middle, but the mouse position is already exact,
    // so the half is taken off first.
    const long double x = XAt(at.x() - 0.5);
    const long double y =
        range_.yTo - (range_.yTo - range_.yFrom) * static_cast<long double>(at.y()) / std::max(1, height());
    // Scaling both distances from the point keeps its relative place: x = 2 in 0 to 10 with factor
    // 0.8 gives 0.4 to 8.4, still a fifth of the way across.
    SetRange({x - (x - range_.xFrom) * factor, x + (range_.xTo - x) * factor, y - (y - range_.yFrom) * factor,
              y + (range_.yTo - y) * factor});
    e->accept();
}

void PlotView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The grid and axes are straight pixel lines; only the curves and marks need smoothing.
    DrawAxes(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    // Marks come before the curves, so the shaded area lies beneath the lines, and the trace is
    // drawn over both.
    DrawMarks(painter);
    DrawCurves(painter);
    DrawTrace(painter);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        // An outline one pixel wide reaches one pixel past the rectangle's right and bottom, hence
        // the smaller size.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PlotView::DrawAxes(QPainter& painter) const {
    const QColor text = palette().color(QPalette::Text);
    QColor grid = text;
    grid.setAlpha(40);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const double x0 = ColumnOf(0) + 0.5, y0 = RowOf(0);
    // The axes where 0 is in view, else along the edge nearest to it.
    const double axisRow = std::clamp(y0, 0.0, height() - 1.0);
    // With x from 5 to 15 the zero column lies left of the view, so the axis is drawn at column 0.
    const double axisColumn = std::clamp(x0, 0.0, width() - 1.0);
    const PlotTicks xTicks = RoundTicks(range_.xFrom, range_.xTo,
                                        width() / std::max(1, metrics.horizontalAdvance(QStringLiteral("-0.00000"))));
    for (std::size_t i = 0; i < xTicks.values.size(); ++i) {
        const long double value = xTicks.values[i];
        const double column = ColumnOf(value) + 0.5;
        painter.setPen(grid);
        painter.drawLine(QPointF(column, 0), QPointF(column, height()));
        painter.setPen(text);
        painter.drawLine(QPointF(column, axisRow - 3), QPointF(column, axisRow + 3));
        // Zero keeps its tick but gets no label, since the other axis would run through it.
        if (value == 0) continue;
        const QString label = QString::fromStdString(xTicks.labels[i]);
        // Labels sit below the axis, or above it when they would run off the bottom edge.
        const double labelRow =
            axisRow + 4 + metrics.ascent() < height() ? axisRow + 4 + metrics.ascent() : axisRow - 5;
        // Whole labels also at the edges.
        const double labelWidth = metrics.horizontalAdvance(label);
        painter.drawText(QPointF(std::clamp(column - labelWidth / 2, 1.0, width() - labelWidth - 1), labelRow), label);
    }
    const PlotTicks yTicks = RoundTicks(range_.yFrom, range_.yTo, height() / std::max(1, 3 * metrics.height()));
    for (std::size_t i = 0; i < yTicks.values.size(); ++i) {
        const long double value = yTicks.values[i];
        const double row = RowOf(value);
        painter.setPen(grid);
        painter.drawLine(QPointF(0, row), QPointF(width(), row));
        painter.setPen(text);
        painter.drawLine(QPointF(axisColumn - 3, row), QPointF(axisColumn + 3, row));
        if (value == 0) continue;
        const QString label = QString::fromStdString(yTicks.labels[i]);
        const double labelWidth = metrics.horizontalAdvance(label);
        // To the right of the axis, or to its left when the label would not fit before the edge.
        const double labelColumn = axisColumn + 5 + labelWidth < width() ? axisColumn + 5 : axisColumn - 5 - labelWidth;
        painter.drawText(QPointF(labelColumn, row + metrics.ascent() / 2.0 - 1), label);
    }
    painter.setPen(QPen(text, 1));
    painter.drawLine(QPointF(0, axisRow), QPointF(width(), axisRow));
    painter.drawLine(QPointF(axisColumn, 0), QPointF(axisColumn, height()));
}

void PlotView::DrawCurves(QPainter& painter) const {
    if (!curves_) return;
    QPolygonF line;
    for (const ShownCurve& curve : *curves_) {
        painter.setPen(QPen(curve.colour, 1.5));
        for (const auto& piece : curve.pieces) {
            if (piece.empty()) continue;
            // A polyline needs two points, so a lone defined sample is drawn as a dot.
            if (piece.size() == 1) {
                painter.drawPoint(Pixel(piece.front().x, piece.front().y));
                continue;
            }
            // A polyline draws much faster than a path of the same points.
            line.clear();
            for (const PlotPoint& p : piece) line << Pixel(p.x, p.y);
            painter.drawPolyline(line);
        }
    }
}

void PlotView::DrawMarks(QPainter& painter) const {
    if (!curves_ || marks_.curve < 0 || marks_.curve >= static_cast<int>(curves_->size())) return;
    const ShownCurve& curve = (*curves_)[static_cast<std::size_t>(marks_.curve)];
    if (marks_.area) {
        // The bounds may come in descending order, as for an integral taken backwards.
        const long double from = std::min(marks_.area->first, marks_.area->second);
        const long double to = std::max(marks_.area->first, marks_.area->second);
        QColor shade = curve.colour;
        shade.setAlpha(70);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        const double axis = RowOf(0);
        for (const auto& piece : curve.pieces) {
            // Each piece gets its own closed shape, from the zero line up along the curve and back
            // down, so the shade does not bridge a break.
            QPainterPath path;
            bool open = false;
            double last = 0;
            for (const PlotPoint& p : piece) {
                if (p.x < from || p.x > to) continue;
                const QPointF at = Pixel(p.x, p.y);
                if (!open) {
                    path.moveTo(at.x(), axis);
                    open = true;
                }
                path.lineTo(at);
                last = at.x();
            }
            if (!open) continue;
            path.lineTo(last, axis);
            path.closeSubpath();
            painter.drawPath(path);
        }
        painter.setBrush(Qt::NoBrush);
    }
    painter.setPen(QPen(palette().color(QPalette::Text), 1.5));
    painter.setBrush(curve.colour);
    for (const PlotPoint& p : marks_.points) painter.drawEllipse(Pixel(p.x, p.y), kMarkRadius, kMarkRadius);
    // The painter is shared, and a brush left set would fill the ring that DrawTrace draws next.
    painter.setBrush(Qt::NoBrush);
}

void PlotView::DrawTrace(QPainter& painter) const {
    if (!Tracing() || !curves_) return;
    // traceCurve_ must be a valid index by now, so a trace has to be stopped or moved before its
    // curve leaves the list.
    const ShownCurve& curve = (*curves_)[static_cast<std::size_t>(traceCurve_)];
    const double column = ColumnOf(traceX_);
    QColor line = palette().color(QPalette::Text);
    line.setAlpha(140);
    painter.setPen(QPen(line, 1, Qt::DashLine));
    painter.drawLine(QPointF(column, 0), QPointF(column, height()));
    if (!curve.function) return;
    const Point p = curve.function->At(traceX_);
    // Where the function has no value, the dashed line remains and only the ring is left out.
    if (!p.Defined()) return;
    painter.setPen(QPen(curve.colour, 2));
    painter.drawEllipse(Pixel(traceX_, p.value), kMarkRadius + 1, kMarkRadius + 1);
}

}  // namespace vorbex
