#pragma once

// The spacing dimensions of a selected girder group: one between its first
// two girders at the span's start, one at its end, each showing the group's
// lateral spacing there. A spacing typed into one (Return) lays the span out
// again with its girders that far apart, centred on the deck: one undo step
// "Edit girder group", the group selected again. A refused spacing marks the
// dimension's value with the rule's reason as a tip and writes nothing.
// Main thread only.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_VisAPI/Gizmo3D.h>

#include <QPointer>

#include <memory>

namespace kvon {

class EditTool;
class KvonDocument;
class LengthDimensionGizmo;

class GirderGroupSpacingGizmo : public Gizmo3D {
public:
    GirderGroupSpacingGizmo(EditTool* tool, KvonDocument* document, const ClassFeatureID& group);
    ~GirderGroupSpacingGizmo() override;

    // Adds the dimensions of a girder group (a part of class type `type`)
    // of two girders or more; false for another part.
    static bool addTo(EditTool* tool, KvonDocument* document, const ClassFeatureID& part, ClassType type);

    bool KeyTest(int key) override;
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;

    // The dimension at the group's start (0) or end (1); null when not shown.
    LengthDimensionGizmo* dimension(int end) const;
    // Saves a spacing at the group's start (0) or end (1) as one step;
    // false, the rule's reason as a tip, when it was refused or not saved.
    static bool saveSpacing(KvonDocument* document, const ClassFeatureID& group, int end, double spacing);

private:
    QPointer<KvonDocument> m_document;
    ClassFeatureID m_group;
    std::shared_ptr<LengthDimensionGizmo> m_dimensions[2];
};

} // namespace kvon
