// The tools' results as the Plot window lists them.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <optional>
#include <vector>

#include "base/numberformat.h"
#include "settings/settings.h"

namespace vorbex {

// The tools' results: a row per table line, root, extremum or integral, its
// numbers kept exact and written at the calculator's digits when shown.
class ResultsModel : public QAbstractTableModel {
public:
    struct Row {
        QString what;
        bool hasX = false;
        long double x = 0;
        bool hasValue = false;
        long double value = 0;
        QString fault;  // in place of the value
    };

    ResultsModel(const Settings& settings, QObject* parent) : QAbstractTableModel(parent), settings_(settings) {}

    void SetRows(std::vector<Row> rows, QString valueHeader) {
        beginResetModel();
        rows_ = std::move(rows);
        valueHeader_ = std::move(valueHeader);
        endResetModel();
    }
    const std::vector<Row>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }

    // The number in a cell, when it holds one.
    std::optional<long double> Number(const QModelIndex& index) const {
        if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return std::nullopt;
        const Row& row = rows_[static_cast<std::size_t>(index.row())];
        if (index.column() == 1 && row.hasX) return row.x;
        if (index.column() == 2 && row.hasValue) return row.value;
        return std::nullopt;
    }
    QString Text(long double value) const {
        return QString::fromStdString(FormatNumber(value, settings_.decimalPlaces));
    }
    // A cell's number as listed; empty for a cell without one.
    QString NumberText(const QModelIndex& index) const {
        const auto number = Number(index);
        return number ? Text(*number) : QString();
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole) return {};
        const Row& row = rows_[static_cast<std::size_t>(index.row())];
        if (index.column() == 0) return row.what;
        if (Number(index)) return NumberText(index);
        return index.column() == 2 ? row.fault : QString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        switch (section) {
            case 0: return QString();
            case 1: return QStringLiteral("x");
            default: return valueHeader_;
        }
    }

private:
    const Settings& settings_;
    std::vector<Row> rows_;
    QString valueHeader_ = QStringLiteral("f(x)");
};

}  // namespace vorbex
