/*
 * Declares the item view driver, whose public overrides build elements and write item state while
 * its private helpers map between elements and model indexes.
 */
#pragma once

#include <UIPlatform/Automation/QWidgetDriver.h>

#include <QModelIndex>

class QAbstractItemView;

namespace kvon::ui {

// Item views: the model's items become elements ("ModelItem") below the view.
class QAbstractItemViewDriver : public QWidgetDriver {
public:
    explicit QAbstractItemViewDriver(const QtDriver* owner);

    bool setProperty(ElementPtr element, const std::string& name, const Dom& value) const override;
    const char* className() const override;
    Dom getUIElements(QWidget* widget, bool visibleOnly) const override;
    using QWidgetDriver::getUIElements;

protected:
    // For items, pos is in coordinates of the viewport, which is also the widget returned.
    QWidget* getWidgetAndPos(ElementPtr element, QPoint& pos, const char* position) const override;

private:
    // Calls addModelItem and is called by it, one round for each level of the model.
    void addModelItems(Dom& target, QAbstractItemView* view, const QModelIndex& parent, bool visibleOnly) const;
    void addModelItem(Dom& target, QAbstractItemView* view, const QModelIndex& index, bool visibleOnly) const;
    // Needs the element's parents up to the view.
    QModelIndex modelIndex(const ElementPtr& element, QAbstractItemView* view) const;
    QAbstractItemView* itemView(const ElementPtr& element) const;
};

} // namespace kvon::ui
