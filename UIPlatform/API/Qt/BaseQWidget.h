#pragma once

// Common base of the row widgets: the part of a row that carries the row's
// dynamic style properties ("isRowIndexPair" and the like).

#include <QWidget>

class QFrame;

namespace kvon {

class BaseQWidget : public QWidget {
    Q_OBJECT

public:
    explicit BaseQWidget(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }

    virtual QFrame* getBackgroundFrame() const = 0;
};

} // namespace kvon
