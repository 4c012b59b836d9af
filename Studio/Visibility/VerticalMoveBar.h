#pragma once

// Four buttons that move the selected entry of a list to the top, one up,
// one down or to the bottom. The bar only signals; its owner moves and
// decides which buttons are enabled. For a model the user may not edit,
// the bar stays hidden and disabled for its whole life.

#include <QWidget>

#include <memory>

class QPushButton;

namespace Ui {
class VerticalMoveBar;
}

namespace kvon {

class VerticalMoveBar : public QWidget {
    Q_OBJECT

public:
    explicit VerticalMoveBar(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~VerticalMoveBar() override;

    void setButtonsEnabled(bool begin, bool up, bool down, bool end);

Q_SIGNALS:
    void moveBegin();
    void moveEnd();
    void moveUp();
    void moveDown();

private:
    std::shared_ptr<Ui::VerticalMoveBar> ui;
};

} // namespace kvon
