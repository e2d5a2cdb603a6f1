// The About box: banner, version and credits, made fresh for each showing.
#pragma once

#include <QDialog>

class QKeyEvent;

namespace vorbex {

class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(QWidget* parent = nullptr);

protected:
    // Esc must not close the box: no button is its cancel button.
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace vorbex
