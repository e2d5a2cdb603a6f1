#include "tablewindows/sidewindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <algorithm>

#include "base/numberformat.h"
#include "platform/helptopics.h"
#include "platform/widgets.h"

namespace vorbex {

namespace {

constexpr int kRowHeight = 18;
constexpr int kPopupHelpContext = platform::kMainWindowTopic;

}  // namespace

SideWindow::SideWindow(const Settings& settings, const QString& caption, const QStringList& headers,
                       const SideWindowLayout& design, int helpContext, QWidget* parent)
    : Form(parent), settings_(settings), headers_(headers) {
    // A close box and a sizeable border, but no minimise or maximise box; a tool
    // window of the program's, so the taskbar lists the program once.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
    // Answered before the window is first shown, so it is mapped at its final size.
    AskForFrame();
    // Before the grid, so it is built in its font once instead of being rebuilt for a new one.
    setFont(platform::DesignFont(settings.boldFont == 1));
    grid_ = new platform::StringGrid(3, this);
    grid_->setAccessibleName(caption);
    platform::SetHelpContext(this, helpContext);
    platform::SetHelpContext(grid_, helpContext);
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    setCentralWidget(grid_);
    ApplyLayout(design);
    connect(grid_, &platform::StringGrid::MouseReleased, this, &SideWindow::StringGrid1MouseUp);
}

void SideWindow::ApplyLayout(const SideWindowLayout& layout) {
    layout_ = layout;
    SetOuterBounds(layout.bounds.left, layout.bounds.top, layout.bounds.width, layout.bounds.height);
    for (int column = 0; const int width : layout.columnWidths) grid_->SetColumnWidth(column++, width);
    columnsOuterWidth_ = layout.bounds.width;
}

void SideWindow::FormResize() {
    // Widths given with the bounds stay until the width changes: the resizes
    // that come with showing the window and finding its frame are not the user's.
    if (AwaitingFrame() || OuterBounds().width() == columnsOuterWidth_) return;
    FitLastColumn();
}

void SideWindow::FormHide() { emit Hidden(); }

void SideWindow::FormDeactivate() {
    layout_.gridWidth = grid_->width();
    for (int column = 0; int& width : layout_.columnWidths) width = grid_->ColumnWidth(column++);
    if (RecordsBounds()) {
        const QRect outer = OuterBounds();
        layout_.bounds = {outer.x(), outer.y(), outer.width(), outer.height()};
    }
}

void SideWindow::FitLastColumn() {
    const int outerWidth = OuterBounds().width();
    // The grid fills the client area, so this passes after every resize (also where
    // the frame adds no width, as under the offscreen platform).
    if (outerWidth < grid_->width()) return;
    grid_->SetColumnWidth(2, std::max(0, outerWidth - grid_->ColumnWidth(0) - grid_->ColumnWidth(1)));
    columnsOuterWidth_ = outerWidth;
}

void SideWindow::FillRows(const std::vector<std::array<QString, 3>>& rows) {
    grid_->SetRowCount(static_cast<int>(rows.size()) + 1);
    for (int column = 0; column < 3; ++column) {
        // Rewriting an unchanged header would rebuild the header items on every refresh.
        if (grid_->Cell(column, 0) != headers_.value(column)) grid_->SetCell(column, 0, headers_.value(column));
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < 3; ++column) {
            grid_->SetCell(column, static_cast<int>(row) + 1, rows[row][static_cast<std::size_t>(column)]);
        }
    }
    if (copyValue_) copyValue_->setEnabled(!rows.empty());
    // Enter, Ctrl+E and Ctrl+D act on the current row, so there must be one.
    if (!rows.empty() && grid_->TopSelectedRow() == 0) grid_->SelectRow(1);
}

void SideWindow::SelectRecord(std::int32_t index) {
    for (int row = 1; row < grid_->RowCount(); ++row) {
        if (RowMap(row) == index) {
            grid_->SelectRow(row);
            return;
        }
    }
}

QString SideWindow::ValueText(long double value) const {
    return QString::fromStdString(FormatNumber(value, settings_.decimalPlaces));
}

void SideWindow::AddCopyValueItem() {
    copyValue_ = AddPopupItem(QStringLiteral("Copy Value"), QKeySequence::Copy, kPopupHelpContext);
    copyValue_->setEnabled(grid_->RowCount() > 1);
    connect(copyValue_, &QAction::triggered, this, [this] {
        const int row = grid_->TopSelectedRow();
        if (row > 0) QGuiApplication::clipboard()->setText(grid_->Cell(1, row));
    });
}

QAction* SideWindow::AddPopupItem(const QString& caption, const QKeySequence& shortcut, int helpContext) {
    if (!popup_) {
        popup_ = new QMenu(this);
        platform::SetHelpContext(popup_, kPopupHelpContext);
        connect(grid_, &platform::StringGrid::PopupRequested, popup_, [this](QPoint at) { popup_->popup(at); });
    }
    QAction* item = popup_->addAction(caption);
    item->setShortcut(shortcut);
    platform::SetHelpContext(item, helpContext);
    grid_->addAction(item);
    return item;
}

}  // namespace vorbex
