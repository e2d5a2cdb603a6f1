// A captioned group of radio buttons.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

namespace vorbex::platform {

// A captioned group of radio buttons with the index of the selected item.
class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);
    int ItemIndex() const;
    void SetItemIndex(int index);  // selects without emitting Clicked

signals:
    void Clicked(int index);  // the user chose an item

protected:
    // Tab into the group lands on the selected item, where the arrow keys start.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QButtonGroup* buttons_;
};

}  // namespace vorbex::platform
