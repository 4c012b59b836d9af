#pragma once

// The button in the last column of a feature class or subset row of the
// model explorer, which creates a subset of that row.

#include <QPushButton>

namespace kvon {

class AModelExplorerItem;

class MXFilterButton : public QPushButton {
    Q_OBJECT

public:
    // `item` is not owned; the tree view drops its row's widgets with the row.
    MXFilterButton(const AModelExplorerItem* item, QWidget* parent);
    ~MXFilterButton() override;

    const AModelExplorerItem* item() const { return m_item; }

Q_SIGNALS:
    void bttClicked(const AModelExplorerItem* item);

public Q_SLOTS:
    void onClicked();

private:
    const AModelExplorerItem* m_item;
};

} // namespace kvon
