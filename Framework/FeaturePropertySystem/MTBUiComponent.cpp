/*
 * Builds one mini toolbar for a source property and keeps its numeric fields in step with the
 * core. The constructor takes a toolbar from MiniToolBar, puts a first field in it and shows it;
 * addEdit appends further fields to the same bar. Later calls find a field by its source's name or
 * by its unit. Apart from makeEdit, whose callers have the toolbar already, the methods test
 * m_toolbar first and return when it is null. The destructor hands the bar back through
 * MiniToolBar::Give.
 */
#include "MTBUiComponent.h"

#include "MiniToolBarEditUIComponent.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonView.h>

#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_UiComponents/MiniToolBar.h>

#include <QCoreApplication>

#include <cmath>

namespace kvon {
namespace DesignGeometry {

MTBUiComponent::MTBUiComponent(std::shared_ptr<Property> source, std::shared_ptr<Property> target,
                               UnitType unitType, const std::vector<int>& ignoredKeys, const std::string& label,
                               bool lockable)
{
    // Without a source there is no name or value to show, so m_toolbar stays null and later calls
    // on this component do nothing.
    if (!source)
        return;
    KvonApplication* app = KvonApplication::Instance();
    m_toolbar = MiniToolBar::Take(app ? app->MainWindow() : nullptr, app ? app->ActiveDocumentView() : nullptr,
                                  QString::fromStdString(source->getName()));
    MiniToolBarEditUIComponent* edit = makeEdit(source, target, unitType, label, lockable);
    m_toolbar->addEdit(edit);
    // The field starts from the source's current value, or 0.0 when that value does not read as a
    // number.
    edit->setValue(source->getValue().asDouble(0.0));
    edit->setIgnoreKeys(ignoredKeys);
    edit->selectAll();
    m_edits.push_back(edit);
    m_toolbar->init(app ? app->UserSettings() : nullptr);
    m_toolbar->show();
}

MTBUiComponent::~MTBUiComponent()
{
    // The field pointers are dropped before the bar is given back, so none outlives this
    // component's hold on it.
    m_edits.clear();
    // Kept for the next bar: the gizmo is built again after each edit.
    MiniToolBar::Give(m_toolbar.data());
}

std::shared_ptr<MTBUiComponent> MTBUiComponent::Create(std::shared_ptr<Property> source,
                                                       std::shared_ptr<Property> target, UnitType unitType,
                                                       const std::vector<int>& ignoredKeys, const std::string& label,
                                                       bool lockable)
{
    return std::make_shared<MTBUiComponent>(std::move(source), std::move(target), unitType, ignoredKeys, label,
                                            lockable);
}

MiniToolBarEditUIComponent* MTBUiComponent::makeEdit(const std::shared_ptr<Property>& source,
                                                     const std::shared_ptr<Property>& target, UnitType unitType,
                                                     const std::string& label, bool lockable)
{
    // The caption goes into the bar before the caller adds the field, which puts the two in that
    // order. An empty label adds no caption.
    if (!label.empty())
        m_toolbar->addLabel(QCoreApplication::translate("CDG", label.c_str()));
    return new MiniToolBarEditUIComponent(QString::fromStdString(source->getName()), source, target, unitType, false,
                                          lockable);
}

void MTBUiComponent::addEdit(const std::string&, std::shared_ptr<Property> source, std::shared_ptr<Property> target,
                             UnitType unitType, const std::vector<int>& ignoredKeys, const std::string& label,
                             bool lockable)
{
    if (!m_toolbar || !source)
        return;
    MiniToolBarEditUIComponent* edit = makeEdit(source, target, unitType, label, lockable);
    // The field must be listed before updateValue runs, since that call searches m_edits by the
    // source's name.
    m_edits.push_back(edit);
    m_toolbar->addEdit(edit);
    updateValue(source.get(), 1.0);
    edit->setIgnoreKeys(ignoredKeys);
}

void MTBUiComponent::updateValue(const Property* property, double value)
{
    if (!m_toolbar || !property)
        return;
    // Fields are matched by property name, not by pointer, and the first match ends the search.
    for (MiniToolBarEditUIComponent* edit : m_edits) {
        if (!edit->source() || edit->source()->getName() != property->getName())
            continue;
        const double shown = edit->getValue();
        // The squared difference is compared, so 1e-8 means a tolerance of 0.0001. With 12.0
        // shown, 12.00005 gives 2.5e-9 and is left alone, while 12.001 gives 1e-6 and is written.
        // An invalid field is rewritten even when the numbers agree.
        if (edit->isValid() && (value - shown) * (value - shown) <= 1e-8)
            return;
        edit->setValue(value);
        edit->setValid(true, QString());
        m_toolbar->focus(true);
        return;
    }
}

void MTBUiComponent::updateRanges(const std::vector<Range>& ranges)
{
    if (!m_toolbar)
        return;
    // Each field takes the first range listed for its unit; the break ignores later ones. A field
    // whose unit is not listed keeps the limits it had.
    for (MiniToolBarEditUIComponent* edit : m_edits)
        for (const Range& range : ranges)
            if (std::get<0>(range) == edit->getUnit()) {
                edit->setRange(std::get<1>(range), std::get<2>(range),
                               QCoreApplication::translate("CDG", "Invalid input value specified"), true, true);
                break;
            }
}

void MTBUiComponent::setScreenPos(const Vec2f& position)
{
    // The casts cut off the fraction, so 120.9 becomes pixel 120.
    if (m_toolbar)
        m_toolbar->setScreenPos(static_cast<int>(position.x), static_cast<int>(position.y), true);
}

void MTBUiComponent::focus()
{
    if (m_toolbar)
        m_toolbar->focus(true);
}

} // namespace DesignGeometry
} // namespace kvon
