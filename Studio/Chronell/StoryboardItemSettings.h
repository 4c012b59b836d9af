#pragma once

// The details of one storyboard item, attached to an item of a timeline
// model; the base of every item editor (type 0: of none in particular).
//
// An editor writes each change into the item at once (so playing shows it)
// and records one undo step per finished edit: a field being typed or
// stepped records when it is finished, or when the editor lets go of the
// item.

#include "StoryboardEditStep.h"

#include <Oriv_Platform/Units/UnitTypes.h>
#include <Oriv_Chronell/Storyboard.h>
#include <Oriv_Chronell/TimelineModelQt.h>

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;

namespace kvon {

class KvonSpinBox;
class StoryboardItem;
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
    // Quantity fields show their values in the application's units again.
    void onUnitChanged(kvon::UnitType unit);

protected:
    // The attached item of the current storyboard; null when detached or gone.
    StoryboardItem* currentItem() const;
    // The editor's rows, below the item's name.
    QFormLayout* formLayout() const { return m_form; }
    // Rows for the item's start and duration, in seconds.
    void addTimingRows();
    // Rows of the item's own settings. A change goes into the item through
    // applySettings at once; a spin box records when it is finished, a tick
    // or a choice at once. A quantity is shown in the application's unit of
    // its type; its bounds are in the type's base unit.
    KvonSpinBox* addQuantityRow(const QString& label, const char* name, UnitType type, double lowest,
                                double highest);
    QDoubleSpinBox* addSecondsRow(const QString& label, const char* name);
    QCheckBox* addCheckRow(const QString& text, const char* name);
    QComboBox* addChoiceRow(const QString& label, const char* name, const QStringList& choices);
    // Writes the settings rows into the item (of the editor's kind).
    virtual void applySettings(StoryboardItem* item);
    // A quantity field gives back exactly the value it was shown until the
    // user changes it: rounding to the display unit changes no setting.
    void showQuantity(KvonSpinBox* box, double baseValue);
    double quantity(const KvonSpinBox* box) const;
    void setTitleShown(bool shown);
    // Fills the fields from the item (null: none attached). Overrides call
    // the base. Fields changed meanwhile make no edits (see isShowing).
    virtual void showItem(StoryboardItem* item);
    bool isShowing() const { return m_showing; }
    // showItem with the attached item; editors call it once their fields exist.
    void showCurrentItem();
    // A change went into the item: recorded now, or once the field is
    // finished when it is still being edited.
    void itemEdited(bool finished = true);
    // Records the edit left open, if any.
    void finishEdit();
    void hideEvent(QHideEvent* event) override;

    TimelineView* m_view;

private:
    QDoubleSpinBox* secondsBox(const char* name);
    void onTimingEdited();
    void onSettingsEdited(bool finished);
    void showUnits();

    struct Quantity {
        KvonSpinBox* box;
        UnitType type;
        double lowest, highest; // base unit
        double shownValue = 0.0; // as displayed
        double shownBase = 0.0;
    };
    Quantity* quantityOf(const KvonSpinBox* box);

    int m_type;
    TimelineID m_itemId;
    QPointer<TimelineModelQt> m_model;
    QMetaObject::Connection m_reloaded;
    UnitType m_unit;
    QLabel* m_title;
    QFormLayout* m_form;
    QDoubleSpinBox* m_start = nullptr;
    QDoubleSpinBox* m_duration = nullptr;
    bool m_showing = false;
    std::vector<Quantity> m_quantities;
    StoryboardEditStep m_step{L"Edit storyboard item"};
};

} // namespace kvon
