#pragma once

// Shared by the drop-down tests: a running UI service (so style sheets
// resolve) and short ways to reach a drop-down's Qt parts.

#include "UIPlatform/API/service/ServiceTestSupport.h"

#include <UIPlatform/API/impl/Dropdown/Dropdown.h>
#include <UIPlatform/API/impl/Dropdown/DropdownImpl.h>
#include <UIPlatform/API/impl/Dropdown/DropdownQWidget.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRowImpl.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRowQWidget.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace oriv::test::dropdowns {

using kvon::DropdownQWidget;
using kvon::DropdownRowQWidget;
using kvon::uiplatform::dropdown::Dropdown;
using kvon::uiplatform::dropdown::DropdownRow;

class DropdownTest : public oriv::test::service::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        initialize(resources());
    }
};

inline DropdownQWidget* popupOf(const Dropdown& dropdown)
{
    return dropdown.getImpl()->popup();
}

inline DropdownRowQWidget* rowWidgetOf(const DropdownRow& row)
{
    return row.getImpl()->rowWidget();
}

// A press as the user makes it, in the middle of the widget.
inline void pressOn(QWidget* widget, Qt::MouseButton button)
{
    QTest::mousePress(widget, button, Qt::NoModifier, widget->rect().center());
}

// The value a row carries for the style sheets; invalid when it has none.
inline QVariant rowState(const DropdownRow& row, const char* name)
{
    return rowWidgetOf(row)->property(name);
}

} // namespace oriv::test::dropdowns
