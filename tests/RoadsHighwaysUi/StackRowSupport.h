#pragma once

// The text rows of the property stack as a user finds them: by their title,
// what they show with their unit, and typing into them; its drop-downs,
// opened by their button and an entry clicked.

#include <UIPlatform/API/Qt/EditableTextQWidget.h>
#include <UIPlatform/API/Qt/LabeledEditableTextQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRowQWidget.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdownQWidget.h>
#include <UIPlatform/API/impl/Stack/Stack.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace stackrows {

// The row of that title, a visible one first; null when there is none.
inline kvon::uiplatform::qt::LabeledEditableTextQWidget* row(const QString& title)
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    if (!column)
        return nullptr;
    kvon::uiplatform::qt::LabeledEditableTextQWidget* hidden = nullptr;
    for (QWidget* child : column->findChildren<QWidget*>()) {
        auto* r = dynamic_cast<kvon::uiplatform::qt::LabeledEditableTextQWidget*>(child);
        if (!r || r->titleLabel()->text() != title)
            continue;
        if (r->isVisibleTo(column))
            return r;
        if (!hidden)
            hidden = r;
    }
    return hidden;
}

// "shown text postfix" of a visible row; empty when there is none.
inline QString shown(const QString& title)
{
    auto* r = row(title);
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    if (!r || !r->isVisibleTo(stack->getQWidget()))
        return QString();
    const auto* edit = r->valueEditor();
    QString text = edit->getDisplayTextOverride();
    if (text.isEmpty())
        text = edit->text();
    return QStringLiteral("%1 %2").arg(text, r->postfixLabel()->text()).trimmed();
}

inline void type(const QString& title, const QString& text)
{
    auto* r = row(title);
    ASSERT_NE(r, nullptr) << title.toStdString();
    auto* edit = r->valueEditor();
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
}

inline kvon::LabeledDropdownQWidget* dropdownTitled(const QString& title)
{
    QWidget* column = kvon::uiplatform::stack::Stack::Instance()->getQWidget();
    for (auto* line : column->findChildren<kvon::LabeledDropdownQWidget*>())
        if (line->titleLabel()->text() == title && line->isVisibleTo(column))
            return line;
    return nullptr;
}

// Opens the drop-down by its button and clicks the entry as a user does.
inline void pick(const QString& title, const QString& entry)
{
    kvon::LabeledDropdownQWidget* line = dropdownTitled(title);
    ASSERT_NE(line, nullptr) << title.toStdString();
    QTest::mousePress(line->dropdownButton(), Qt::LeftButton, Qt::NoModifier, line->dropdownButton()->rect().center());
    QCoreApplication::processEvents();
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* row : top->findChildren<kvon::DropdownRowQWidget*>())
            for (auto* label : row->findChildren<QLabel*>())
                if (row->isVisible() && label->text() == entry) {
                    QTest::mousePress(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
                    QCoreApplication::processEvents();
                    return;
                }
    FAIL() << "no entry " << entry.toStdString();
}

} // namespace stackrows
