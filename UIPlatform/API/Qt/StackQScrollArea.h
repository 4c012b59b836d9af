#pragma once

// The stack column's scroll area: it asks for room for all of its content
// and keeps the content exactly as wide as itself, so docked panels never
// scroll sideways.

#include <QScrollArea>

class StackQScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit StackQScrollArea(QWidget* parent = nullptr);
    ~StackQScrollArea() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
