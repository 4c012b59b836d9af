/*
 * Loads a row's text into a modal editor together with the junction's column names, and writes the
 * row after the editor has closed.
 */
#include "JunctionToolTipLink.h"

#include <Framework/KvonModel.h>
#include <Framework/Widgets/ToolTipEditor.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Properties/Property.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>

#include <QStringList>

namespace kvon {

void JunctionToolTipLink::Edit(KvonModel* model, const ClassFeatureID& junction, const RowConfig& row)
{
    QStringList names;
    QStringList displayNames;
    if (junction.classID != -1 && junction.featureID != -1 && model && model->Db()) {
        // The list passed on holds this one class, so no other class narrows the columns offered.
        const QString className = QString::fromStdWString(model->Db()->GetDBClassName(junction.classID));
        model->ColumnIntersection(QStringList{className}, names, displayNames);
    }
    ToolTipEditor editor(names, displayNames, nullptr, false, Unit(49));
    const Dom value = row.value()->getValue();
    // A value that is not a string opens as empty text; accepting the editor then replaces it with
    // a string.
    editor.setText(QString::fromStdString(value.isString() ? value.asString() : std::string()));
    if (editor.exec() == 1)
        row.value()->setValue(Dom(editor.getText().toStdString()));
}

} // namespace kvon
