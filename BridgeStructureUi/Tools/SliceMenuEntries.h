#pragma once

// The slice entries of a selected girder's, deck's or tunnel segment's menu: "Add Slice Here"
// at the clicked point, "Add Slice at…" a typed length from the part's
// start or a percent of its length ("25 %"), and "Remove Slice" (the slice
// nearest the click). Each is one undo step "Edit slices"; a refused value
// says why in a tip and writes nothing. Main thread only.

#include <Oriv_Platform/ClassFeatureID.h>

#include <QPoint>
#include <QString>

class QMenu;

namespace kvon {

class EditTool;
class KvonDocument;
class StructureSliceCompEditorController;

namespace slice_menu {

// Whether `part` (a girder, deck or tunnel segment) has slices to edit.
bool hasEntries(KvonDocument* document, const ClassFeatureID& part);
// Adds the entries for `part` clicked at `globalAt`; false (nothing added)
// when it has no slices to edit.
bool addEntries(QMenu& menu, KvonDocument* document, EditTool* tool, const ClassFeatureID& part,
                const QPoint& globalAt);

// Commits the editor's change to `part` as one step "Edit slices", the
// part staying selected; false (with a tip) when refused or not written.
bool commitSlices(KvonDocument* doc, StructureSliceCompEditorController& editor, const ClassFeatureID& part);
// The tip of a refused slice place.
void refused();

// A typed slice place: "25 %" (percent of `length`) or a length in the
// display unit, its abbreviation optional. False for anything else.
bool parseSlicePlace(const QString& text, double length, double& offsetMetres, bool& percent);

} // namespace slice_menu
} // namespace kvon
