#pragma once

// A bound presentation property with an editable field of a mini toolbar.
// The toolbar owns the field once it is added; the record only guards it.
// Return in a valid, shown field sets a changed value on the property; a
// lock toggle sets the lock with the field's value.

#include "BoundPropertyData.h"

#include <QObject>
#include <QPointer>

#include <vector>

class QLabel;

namespace kvon {

class MiniToolBarEdit;

class BoundPropertyDataMtb : public QObject, public BoundPropertyData {
    Q_OBJECT
public:
    BoundPropertyDataMtb(int index, PresentationProperty* property, const BoundPropertyUiOptions& options);
    ~BoundPropertyDataMtb() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<MiniToolBarEdit> edit;
    // The caption and field as placed in the toolbar; null until added.
    QPointer<QLabel> labelAction;
    QPointer<MiniToolBarEdit> editAction;
    // To the field's Return and lock toggle.
    std::vector<QMetaObject::Connection> editConnections;

public Q_SLOTS:
    void onMtbReturnPressed();

private:
    void onLockToggled(bool newLocked);
};

} // namespace kvon
