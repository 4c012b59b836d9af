#pragma once

// The look of the keyframe-import dialog (FDO2KeyframesDialog): the field
// tooltips, translated once when the library loads, and the brush that marks a
// field whose check failed.

#include <QBrush>
#include <QString>

class QWidget;

namespace kvon {
namespace KeyframesImportLook {

// "Select the file to import keyframes for the new camera path from."
extern const QString FileFieldToolTip;
// "Select the SRS of the file to import."
extern const QString CoordinateSystemFieldToolTip;
// Solid red.
extern const QBrush InvalidFieldBrush;

// Marks a field after its check: on failure the invalid brush for the window
// role in every colour group and the error text as tooltip; on success its
// normal brush and its own tooltip back.
void ShowFieldCheck(QWidget* field, bool valid, const QString& error, const QBrush& normalBrush,
                    const QString& toolTip);

} // namespace KeyframesImportLook
} // namespace kvon
