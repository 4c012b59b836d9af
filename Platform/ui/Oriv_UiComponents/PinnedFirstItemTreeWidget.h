#pragma once

// A flat tree whose rows the user may reorder by dragging, but whose first
// row stays first (the file the others are levels of detail of). dropped()
// follows every internal move.

#include <QTreeWidget>

namespace kvon {

class PinnedFirstItemTreeWidget : public QTreeWidget {
    Q_OBJECT

public:
    explicit PinnedFirstItemTreeWidget(QWidget* parent = nullptr);
    ~PinnedFirstItemTreeWidget() override;

Q_SIGNALS:
    void dropped();

protected:
    void dropEvent(QDropEvent* event) override;
};

} // namespace kvon
