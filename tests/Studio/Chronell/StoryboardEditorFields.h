#pragma once

// Driving the fields of the storyboard dock's details panel as a user does.

#include <Studio/Chronell/ChronellWidget.h>

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QStackedWidget>
#include <QTest>

namespace storyboardtest {

// The panel the details area shows.
inline QWidget* detailsPanel(const kvon::ChronellWidget& dock)
{
    return dock.form().swDetails->currentWidget();
}

// A field of that panel, by name.
template <typename T>
T* detailsField(const kvon::ChronellWidget& dock, const char* name)
{
    QWidget* panel = detailsPanel(dock);
    T* found = panel ? panel->findChild<T*>(QLatin1String(name)) : nullptr;
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Types a value into a spin box and presses Enter.
inline void enter(QAbstractSpinBox* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace storyboardtest
