// The property stack's text rows as the user finds them: a visible row by
// its title and what it shows with its unit; its mode buttons by caption.
// Inline, as E2eFlow.h.

#pragma once

#include <UIPlatform/API/Qt/EditableTextQWidget.h>
#include <UIPlatform/API/Qt/LabeledEditableTextQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/impl/Stack/Stack.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QString>
#include <QTest>
#include <QWidget>

#include <cmath>

namespace oriv::e2e {

// The stack's visible text row of that title; null without one.
inline kvon::uiplatform::qt::LabeledEditableTextQWidget* stackRow(const QString& title)
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    if (!column)
        return nullptr;
    // The row class has no meta-object of its own: found by its C++ type.
    for (QWidget* child : column->findChildren<QWidget*>())
        if (auto* row = dynamic_cast<kvon::uiplatform::qt::LabeledEditableTextQWidget*>(child);
            row && row->titleLabel()->text() == title && row->isVisibleTo(column))
            return row;
    return nullptr;
}

// What the row shows, with its unit; empty without the row.
inline QString stackShown(const QString& title)
{
    auto* row = stackRow(title);
    if (!row)
        return QString();
    QString text = row->valueEditor()->getDisplayTextOverride();
    if (text.isEmpty())
        text = row->valueEditor()->text();
    return QStringLiteral("%1 %2").arg(text, row->postfixLabel()->text()).trimmed();
}

// A volume a row shows, in cubic metres; NaN without the row or in another
// unit.
inline double stackCubicMetres(const QString& title)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^([-0-9.,]+) m\u00b3$")).match(stackShown(title));
    return m.hasMatch() ? QString(m.captured(1)).remove(QLatin1Char(',')).toDouble() : std::nan("");
}

// The text of the error tip on screen (the one a row with a refused entry
// shows when it takes the focus again); empty when none is up.
inline QString errortipShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("Errortip") && widget->isVisible())
            if (auto* label = widget->findChild<QLabel*>(QStringLiteral("m_Contents")))
                return label->text();
    return QString();
}

// Typed into the row's field as the user types: a click into it, the text
// over what it showed, then Return; false without the row.
inline bool typeIntoRow(const QString& title, const QString& text)
{
    auto* row = stackRow(title);
    if (!row)
        return false;
    auto* edit = row->valueEditor();
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
}

// The row's field given `text` as an edit with the focus in it, then
// Return; false without the row. For fields whose click a gizmo above the
// view would take.
inline bool enterIntoRow(const QString& title, const QString& text)
{
    auto* row = stackRow(title);
    if (!row)
        return false;
    auto* edit = row->valueEditor();
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    edit->setText(text);
    Q_EMIT edit->textEdited(edit->text());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &press);
    QCoreApplication::sendEvent(edit, &release);
    return true;
}

// The visible button of the stack's "Selected Mode" row captioned `text`
// (the button beside its caption).
inline QAbstractButton* stackModeButton(const QString& text)
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    QAbstractButton* found = nullptr;
    for (QLabel* label : column ? column->findChildren<QLabel*>() : QList<QLabel*>()) {
        if (!label->isVisibleTo(column) || label->text() != text || !label->parentWidget())
            continue;
        const QList<QAbstractButton*> buttons = label->parentWidget()->findChildren<QAbstractButton*>(
            QString(), Qt::FindDirectChildrenOnly);
        // The mode captions follow the panel's own title: the last one wins.
        if (buttons.size() == 1 && buttons.front()->isVisibleTo(column))
            found = buttons.front();
    }
    return found;
}

// That mode button clicked; false until it shows.
inline bool clickStackMode(const QString& text)
{
    QAbstractButton* button = stackModeButton(text);
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

} // namespace oriv::e2e
