// The Data Source Configuration dialog a dropped file opens, answered as a
// user answers it: the Type list's entry picked with the mouse, Close &
// Refresh clicked. Inline, as E2eFlow.h.

#pragma once

#include "E2eFlow.h"

#include <Framework/PropertyBrowser/QtTreePropertyBrowser.h>
#include <Framework/Widgets/ExpressionLineEdit.h>
#include <Oriv_UiComponents/ExtendedComboBox.h>
#include <Studio/DataSources/DataSourceConfigurationDlg.h>
#include <Studio/DataSources/MappingManager.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTreeView>
#include <QTest>

namespace oriv::e2e {

// The configuration dialog once it is the window's modal one; a message
// box there instead means the drop failed, and ends `flow`.
inline kvon::DataSourceConfigurationDlg* sourceDialog(Flow& flow)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return nullptr;
    if (auto* dialog = qobject_cast<kvon::DataSourceConfigurationDlg*>(modal))
        return dialog;
    // The connection's progress comes first; a message means it failed.
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        flow.finish(false, QStringLiteral("the drop showed '%1' %2 %3")
                               .arg(box->windowTitle(), box->text(), box->detailedText()));
    return nullptr;
}

// The entries of the dialog's Type list, joined by ", ".
inline QString sourceTypesOffered(kvon::ExtendedComboBox& box)
{
    QStringList types;
    for (int i = 0; i < box.count(); ++i)
        types << box.itemText(i);
    return types.join(QStringLiteral(", "));
}

// The entry of `box`'s list that shows `entry`, picked as a user picks it:
// a click on the list's arrow opens it, a click on the entry (once the list
// takes clicks) chooses it. Polled: true once the field shows `picked` with
// the list closed; `listOpened` keeps when the list was opened. What stops
// it ends `flow`; `what` names the list in the messages.
inline bool pickListEntry(Flow& flow, QComboBox& box, const QString& what, const QString& entry, const QString& picked,
                          QElapsedTimer& listOpened)
{
    if (box.currentText() == picked && !box.view()->isVisible())
        return true;
    if (!box.isEnabled())
        return flow.finish(false, QStringLiteral("the %1 is disabled and shows '%2', not %3")
                                      .arg(what, box.currentText(), entry)),
               false;
    const int at = box.findData(entry, Qt::DisplayRole);
    if (at < 0) {
        QStringList shown;
        for (int i = 0; i < box.count(); ++i)
            shown << box.model()->index(i, box.modelColumn()).data(Qt::DisplayRole).toString();
        return flow.finish(false, QStringLiteral("the %1 offers no '%2' (%3)").arg(what, entry, shown.join(QStringLiteral(", ")))),
               false;
    }
    QAbstractItemView* view = box.view();
    if (!view->isVisible()) {
        QStyleOptionComboBox option;
        option.initFrom(&box);
        option.editable = box.isEditable();
        option.subControls = QStyle::SC_All;
        const QRect arrow = box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &box);
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, arrow.center());
        listOpened.start();
        return false;
    }
    // The list ignores the release of the click that opened it for a moment.
    if (listOpened.elapsed() < 2 * QApplication::doubleClickInterval())
        return false;
    const QRect item = view->visualRect(view->model()->index(at, box.modelColumn()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    return false;
}

// The Type list's entry `type`, picked with the mouse (pickListEntry).
inline bool pickSourceType(Flow& flow, const QString& type, QElapsedTimer& listOpened)
{
    kvon::DataSourceConfigurationDlg* dialog = sourceDialog(flow);
    auto* box = dialog ? dialog->findChild<kvon::ExtendedComboBox*>(QStringLiteral("typeBox")) : nullptr;
    return box && pickListEntry(flow, *box, QStringLiteral("Type list"), type, type, listOpened);
}

// Close & Refresh clicked; false, with `flow` ended, while it is disabled.
inline bool clickCloseAndRefresh(Flow& flow, kvon::DataSourceConfigurationDlg& dialog)
{
    auto* refresh = dialog.findChild<QPushButton*>(QStringLiteral("btnOkRefresh"));
    if (!refresh || !refresh->isEnabled())
        return flow.finish(false, QStringLiteral("Close & Refresh stays disabled")), false;
    QTest::mouseClick(refresh, Qt::LeftButton);
    return true;
}

// The Table page's `attribute` cell opened with a click and `field` picked
// from its drop-down list of the source's fields, all with the mouse.
// Polled: true once the cell maps the field (quoted); what stops it ends
// `flow`.
inline bool pickTableCellField(Flow& flow, const QString& attribute, const QString& field, QElapsedTimer& listOpened)
{
    kvon::DataSourceConfigurationDlg* dialog = sourceDialog(flow);
    if (!dialog)
        return false;
    auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("dsConfigureTabs"));
    auto* table = dialog->findChild<QtTreePropertyBrowser*>(QStringLiteral("mappingTable"));
    auto* manager = dialog->findChild<kvon::MappingManager*>();
    if (!tabs || !table || !manager) {
        flow.finish(false, QStringLiteral("the dialog has no Table page"));
        return false;
    }
    if (!table->isVisible()) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QLatin1String("Table"))
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(i).center());
        return false;
    }
    QtProperty* property = manager->attributeProperty(attribute.toStdWString());
    auto* cell = qobject_cast<kvon::ExpressionLineEdit*>(table->editorOf(property));
    if (!cell) {
        // The rows stand under their category's group row.
        QTreeView* tree = table->treeView();
        QModelIndexList pending{QModelIndex()};
        while (!pending.isEmpty()) {
            const QModelIndex parent = pending.takeFirst();
            for (int row = 0; row < tree->model()->rowCount(parent); ++row) {
                const QModelIndex name = tree->model()->index(row, 0, parent);
                pending << name;
                if (name.data().toString() != attribute)
                    continue;
                tree->scrollTo(name);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  tree->visualRect(name.sibling(row, 1)).center());
                return false;
            }
        }
        flow.finish(false, QStringLiteral("the Table page has no %1 row").arg(attribute));
        return false;
    }
    const QString quoted = QLatin1Char('"') + field + QLatin1Char('"');
    if (!pickListEntry(flow, *cell, attribute + QStringLiteral(" cell's list"), field, quoted, listOpened))
        return false;
    // The expression alone: the mapping text adds the unit of an attribute that has one.
    QString mapped;
    kvon::Unit unit = kvon::UOM_None;
    manager->propertyValue(mapped, property, unit, true);
    flow.note(QStringLiteral("value %1 mapped %2").arg(attribute, mapped));
    if (mapped != quoted) {
        flow.finish(false, QStringLiteral("%1 is mapped to '%2'").arg(attribute, mapped));
        return false;
    }
    return true;
}

} // namespace oriv::e2e
