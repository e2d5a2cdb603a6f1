// A list of text lines that its owner keeps, shown without a copy of its own.
#pragma once

#include <QAbstractListModel>
#include <QComboBox>
#include <QListView>
#include <string>
#include <vector>

#include "base/lineschange.h"

namespace vorbex::platform {

// A one-column model over UTF-8 lines held elsewhere. The owner changes the lines
// first and then says how; while the views are told, the model answers for the
// rows they know.
class LinesModel : public QAbstractListModel {
public:
    explicit LinesModel(const std::vector<std::string>& lines, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Tells the views of that change to the lines, row by row; a change that does
    // not match the lines' size is told as a reset.
    void Apply(const LinesChange& change);

private:
    void Reset();
    const std::vector<std::string>& lines_;
    int rows_ = 0;
    // Where the views' row 0 is in the lines while they are told of a change.
    int firstLine_ = 0;
};

// The list view over such lines, with the few row calls the windows make.
class LinesList : public QListView {
    Q_OBJECT

public:
    LinesList(const std::vector<std::string>& lines, QWidget* parent = nullptr);

    LinesModel& Lines() { return model_; }
    int Count() const { return model_.rowCount(); }
    int CurrentRow() const { return currentIndex().row(); }
    void SetCurrentRow(int row);
    QString Text(int row) const;
    QRect RowRect(int row) const { return visualRect(model_.index(row)); }

signals:
    void CurrentRowChanged(int row);

private:
    LinesModel model_;
};

// A combo box whose pop-up list, with items of one fixed height, is made when it
// first pops up: made with the box, it is a list view built at every start-up
// and seldom opened. Its size hints measure no item, so that a long history
// costs nothing to size (Qt's size policy that does this makes the pop-up).
class LinesBox : public QComboBox {
    Q_OBJECT

public:
    explicit LinesBox(int itemHeight, QWidget* parent = nullptr) : QComboBox(parent), itemHeight_(itemHeight) {}
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    void showPopup() override;

private:
    // As wide as the longest item, within the screen, so no item is elided that fits.
    void WidenPopup();
    int itemHeight_;
    bool popupMade_ = false;
};

}  // namespace vorbex::platform
