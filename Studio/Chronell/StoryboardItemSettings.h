#pragma once

// The details of one storyboard item, attached to an item of a timeline
// model; with type 0 the page shown while no item is selected.

#include <Oriv_Platform/Units/UnitTypes.h>
#include <Oriv_Chronell/Storyboard.h>
#include <Oriv_Chronell/TimelineModelQt.h>

#include <QPointer>
#include <QWidget>

class QLabel;

namespace kvon {

class TimelineModelQt;
class TimelineView;

class StoryboardItemSettings : public QWidget {
    Q_OBJECT

public:
    StoryboardItemSettings(int itemType, TimelineView* view, QWidget* parent = nullptr,
                           Qt::WindowFlags flags = Qt::WindowFlags());
    ~StoryboardItemSettings() override;

    int itemType() const { return m_type; }
    // An empty id and null detach the editor.
    virtual void setCurrentItem(const TimelineID& itemId, TimelineModelQt* model);
    const TimelineID& currentItemId() const { return m_itemId; }
    TimelineModelQt* currentModel() const { return m_model; }
    UnitType unit() const { return m_unit; }

public Q_SLOTS:
    void onUnitChanged(kvon::UnitType unit);

protected:
    TimelineView* m_view;

private:
    int m_type;
    TimelineID m_itemId;
    QPointer<TimelineModelQt> m_model;
    UnitType m_unit;
    QLabel* m_title;
};

} // namespace kvon
