#include "BoundPropertyDataMtb.h"

#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <cmath>

namespace kvon {

BoundPropertyDataMtb::BoundPropertyDataMtb(int index, PresentationProperty* property,
                                           const BoundPropertyUiOptions& options)
    : QObject(nullptr)
    , BoundPropertyData(index, property, options)
{
    edit = new MiniToolBarEdit(QString::fromStdWString(displayName) + QString::number(index), unitType, false,
                               options.lockable, nullptr);
    if (!options.readOnly) {
        editConnections.push_back(
            connect(edit.data(), &MiniToolBarEdit::returnPressed, this, &BoundPropertyDataMtb::onMtbReturnPressed));
        edit->installEventFilter(this);
    }
    if (options.lockable)
        editConnections.push_back(
            connect(edit.data(), &MiniToolBarEdit::lockToggled, this, [this](bool on) { onLockToggled(on); }));
}

BoundPropertyDataMtb::~BoundPropertyDataMtb()
{
    for (const QMetaObject::Connection& connection : editConnections)
        disconnect(connection);
    // A field never given to a toolbar is the record's own.
    if (edit && !edit->parent())
        delete edit.data();
}

bool BoundPropertyDataMtb::eventFilter(QObject*, QEvent*)
{
    return false;
}

void BoundPropertyDataMtb::onMtbReturnPressed()
{
    if (!edit || !edit->isVisible() || !edit->isValid())
        return;
    const double typed = edit->getValue();
    // No number typed is no value.
    if (!std::isnan(typed) && typed != value) {
        value = typed;
        valueSetSignal.emit(true, typed);
    }
}

void BoundPropertyDataMtb::onLockToggled(bool newLocked)
{
    if (!edit || !edit->isVisible() || !edit->isValid())
        return;
    locked = newLocked;
    value = edit->getValue();
    valueLockSetSignal.emit(true, locked, value);
}

} // namespace kvon
