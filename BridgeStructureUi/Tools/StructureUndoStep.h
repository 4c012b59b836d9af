#pragma once

// What a bridge or tunnel laid out or moved on its road ends with: one undo
// step, the area around it redrawn (before and after), the changed classes
// told and the structure selected. Main thread only.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <QString>

#include <set>

namespace kvon {

class BridgeCompEditorController;
class KvonDocument;

namespace structure_steps {

// The structure's plan extent; invalid when it is not found.
BBox2d extentOf(KvonDocument* doc, const ClassFeatureID& structure);

// `before` is the area it covered before the change (invalid for a new one).
void finish(KvonDocument* doc, const QString& undoText, const ClassFeatureID& structure, const BBox2d& before,
            std::set<short> classes);

// Commits a bridge part's editor as one step `undoText`, the part then
// selected; false, with the editor's refusal (else `failed`) as a tip in
// `context`, when nothing was written.
bool commitPart(KvonDocument* doc, BridgeCompEditorController& editor, const char* context, const QString& undoText,
                const QString& failed);

// A tip at the bottom of the screen that goes by itself, so the same
// refusal can be told again.
void tip(const char* context, const QString& text);

} // namespace structure_steps
} // namespace kvon
