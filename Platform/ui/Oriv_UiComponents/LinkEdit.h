#pragma once

// The editor of a link text: a tooltip editor one line high, whose Return
// finishes editing instead of breaking the line. A link names an attribute
// as "%Name%", the form a feature's link is filled from.

#include "ToolTipEdit.h"

namespace kvon {

class LinkEdit : public ToolTipEdit {
    Q_OBJECT

public:
    explicit LinkEdit(QWidget* parent = nullptr);
    ~LinkEdit() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void insertColumn(const QString& name) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace kvon
