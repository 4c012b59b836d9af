/*
 * Connects a lane group's turn arrows to a panel row. In the row's value the lanes follow two
 * leading entries, so lane i sits at index i + 2. Values from the model go through
 * showTurnArrowsValue into the list; a pick comes back through onTurnArrowChanged, which replaces
 * that lane's entry and hands the array to the host. The host property inEventUpdating keeps the
 * second path from feeding the first.
 */
#include "TurnArrowsRow.h"

#include "TurnArrowList.h"

#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/SimpleValidator.h>
#include <Oriv_RoadsApp/ViewModels/Intersection/LaneGroupViewModel.h>
#include <UIPlatform/API/Qt/QtHostWidget.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QScrollArea>

#include <vector>

namespace kvon::Stack::Intersection {

using Platform::Properties::Property;
using uiplatform::qt::QtHostWidget;

namespace {

// The form: a scroll area without frame holding the list, no margins.
std::unique_ptr<QWidget> tarCreateForm()
{
    auto form = std::make_unique<QWidget>();
    form->setObjectName(QStringLiteral("TurnArrowsWidget"));
    form->resize(351, 73);
    form->setWindowTitle(QCoreApplication::translate("TurnArrowsWidget", "Form"));
    auto* layout = new QHBoxLayout(form.get());
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scrollArea = new QScrollArea(form.get());
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    auto* list = new TurnArrowList();
    list->setObjectName(QStringLiteral("arrowList"));
    list->setGeometry(0, 0, 349, 71);
    // The scroll area takes ownership of the list. It is not told to resize its widget, so the
    // list sets its own size.
    scrollArea->setWidget(list);
    layout->addWidget(scrollArea);
    form->setFixedHeight(62);
    list->setHostScrollArea(scrollArea);
    return form;
}

} // namespace

std::shared_ptr<RowConfig> createCustomRowConfig(const std::string&, const std::string& propertyName)
{
    if (propertyName != ViewModels::Intersection::LaneGroupViewModel::kstr_turnArrows)
        return nullptr;
    // The name is captured by value, because the callback may run after the caller's string is
    // gone.
    return RowConfig::Generic([propertyName](const RowConfig& config) { return createTurnArrowsRow(propertyName, config); },
                              std::string());
}

std::shared_ptr<QtHostWidget> createTurnArrowsWidget(const std::string& propertyName)
{
    std::unique_ptr<QWidget> form = tarCreateForm();
    // Looked up before the form is moved into the host; the pointer stays valid because only the
    // ownership moves, not the widget.
    TurnArrowList* list = form->findChild<TurnArrowList*>(QStringLiteral("arrowList"));
    auto host = std::make_shared<QtHostWidget>(std::move(form), L"intersection/TurnArrows.qss", propertyName);
    host->createProperty("value", Property::ReadWrite);
    host->createProperty("inEventUpdating", Dom(false), Property::ReadWrite);
    host->setVisualizer(&showTurnArrowsValue);
    // The list ends with the host's widget; it must not keep the host alive.
    const std::weak_ptr<QtHostWidget> weak = host;
    list->arrowChanged.connect([weak](int lane, int direction) {
        if (const auto live = weak.lock())
            onTurnArrowChanged(live, lane, direction);
    });
    return host;
}

std::shared_ptr<uiplatform::panel::Row> createTurnArrowsRow(const std::string& propertyName, const RowConfig& config)
{
    const std::shared_ptr<QtHostWidget> host = createTurnArrowsWidget(propertyName);
    config.value()->bind(host->getProperty("value"), true);
    return config.createRow(host);
}

void showTurnArrowsValue(QtHostWidget* host, const std::string& propertyName, const Dom& value)
{
    const auto updating = host ? host->getProperty("inEventUpdating") : nullptr;
    if (!updating || updating->getValue().asBool(false) || propertyName != "value")
        return;
    QWidget* widget = host->getQWidget();
    auto* list = widget ? widget->findChild<TurnArrowList*>(QStringLiteral("arrowList")) : nullptr;
    // Two leading entries and at least one lane are required; a shorter value leaves the list as
    // it was.
    if (!list || !value.isArray() || value.size() <= 2)
        return;
    list->setSolidLineFirst(value[0].asBool(true));
    // A new mask rebuilds the lanes' choices at the next values.
    list->setAllowedArrows(int(value[1].asInt(0)));
    // For example, [true, 69, 65, 4] gives two lanes, 65 (through and left) and 4 (right), with
    // the solid line at the left edge.
    std::vector<int> lanes;
    for (size_t i = 2; i < value.size(); ++i)
        lanes.push_back(int(value[i].asInt(0)));
    list->setValues(lanes);
}

void onTurnArrowChanged(const std::shared_ptr<QtHostWidget>& host, int lane, int direction)
{
    const auto updating = host->getProperty("inEventUpdating");
    const auto value = host->getProperty("value");
    if (!updating || !value)
        return;
    Dom copy = value->getValue();
    // Picking 4 in lane 1 turns [true, 69, 1, 1] into [true, 69, 1, 4].
    if (copy.isArray() && lane >= 0 && size_t(lane) + 2 < copy.size())
        copy[size_t(lane) + 2] = Dom(direction);
    // While this is true showTurnArrowsValue returns at once, so the list, which already shows the
    // pick, is not set again. It has to be cleared afterwards, or later model values would not
    // reach the list.
    updating->setValue(Dom(true));
    host->onWidgetValueChanged("value", copy);
    updating->setValue(Dom(false));
}

std::shared_ptr<Platform::Properties::IValidator> createTurnArrowValidator(UnitType, const Dom&)
{
    return Platform::Properties::SimpleValidator::Create(
        &isTurnArrowsValueValid,
        QCoreApplication::translate("kvon::IntersectionStack", "Conflict on this approach.").toStdString(), false);
}

// A value that is no array, or has fewer than two lanes, is valid: there is no pair to compare.
bool isTurnArrowsValueValid(const Dom& value)
{
    std::vector<int> d;
    for (size_t i = 2; value.isArray() && i < value.size(); ++i)
        d.push_back(int(value[i].asInt(0)));
    // Written as i + 1 < size because size() - 1 would wrap around for an empty list.
    for (size_t i = 0; i + 1 < d.size(); ++i) {
        // Lanes run from left to right. 5 followed by 1 is refused, since 5 & 4 and 1 & 65 are
        // both non-zero; 65 followed by 5 passes, as 5 has no left bit and 65 no right bit.
        const int a = d[i];
        const int b = d[i + 1];
        // A lane's through or right movement would cross its right neighbour's left or through one.
        if (((a & 0x1) && (b & 0x40)) || ((a & 0x4) && (b & (0x40 | 0x1))))
            return false;
    }
    return true;
}

} // namespace kvon::Stack::Intersection
