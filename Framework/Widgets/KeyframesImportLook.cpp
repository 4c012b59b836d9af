#include "KeyframesImportLook.h"

#include <QCoreApplication>
#include <QPalette>
#include <QWidget>

namespace kvon {
namespace KeyframesImportLook {

// Translated here, at load: a translation installed later does not reach them.
const QString FileFieldToolTip = QCoreApplication::translate(
    "kvon::FDO2KeyframesDialog", "Select the file to import keyframes for the new camera path from.");
const QString CoordinateSystemFieldToolTip =
    QCoreApplication::translate("kvon::FDO2KeyframesDialog", "Select the SRS of the file to import.");
const QBrush InvalidFieldBrush(Qt::red, Qt::SolidPattern);

void ShowFieldCheck(QWidget* field, bool valid, const QString& error, const QBrush& normalBrush,
                    const QString& toolTip)
{
    if (!field)
        return;
    QPalette palette = field->palette();
    palette.setBrush(QPalette::Window, valid ? normalBrush : InvalidFieldBrush);
    field->setPalette(palette);
    field->setToolTip(valid ? toolTip : error);
}

} // namespace KeyframesImportLook
} // namespace kvon
