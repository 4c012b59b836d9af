// The search field over the view's top right as the user uses it: a keyword
// typed into it and Return pressed, then the results list it opens. Inline,
// as E2eFlow.h.

#pragma once

#include "E2eFlow.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QTest>

namespace oriv::e2e {

// The visible search field; null while it is not shown.
inline QLineEdit* searchField()
{
    QWidget* window = mainWindow();
    auto* field = window ? window->findChild<QLineEdit*>(QStringLiteral("SearchField")) : nullptr;
    return field && field->isVisible() ? field : nullptr;
}

// The keyword typed into the field (over what it held) and Return pressed;
// false while there is no field to type into.
inline bool searchFor(const QString& keyword)
{
    QLineEdit* field = searchField();
    if (!field || !field->isEnabled())
        return false;
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
    field->selectAll();
    QTest::keyClicks(field, keyword);
    QTest::keyClick(field, Qt::Key_Return);
    return true;
}

// What the search's results list shows, in its order.
inline QStringList searchResults()
{
    QWidget* window = mainWindow();
    auto* list = window ? window->findChild<QListWidget*>(QStringLiteral("SearchResults")) : nullptr;
    QStringList texts;
    for (int i = 0; list && list->isVisible() && i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The result of that text clicked as the user clicks it; false without it.
inline bool clickSearchResult(const QString& text)
{
    QWidget* window = mainWindow();
    auto* list = window ? window->findChild<QListWidget*>(QStringLiteral("SearchResults")) : nullptr;
    if (!list || !list->isVisible())
        return false;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text) {
            list->scrollToItem(list->item(i));
            const QRect at = list->visualItemRect(list->item(i));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
            return true;
        }
    return false;
}

} // namespace oriv::e2e
