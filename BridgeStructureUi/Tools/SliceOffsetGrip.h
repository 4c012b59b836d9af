#pragma once

// The grip of one movable slice of a girder, deck or tunnel segment. Its mini tool bar
// takes the slice's place in four ways: from the part's start, from its
// end, from the previous slice or from the next one (the last two only
// where that neighbour exists). Each way's value is checked by the slice
// editor's validator of that way and handed on as the offset from the
// part's start. Main thread only.

#include "ComponentOffsetGizmo.h"

#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QComboBox;

namespace kvon {

class IStructureParameterValidator;
class IStructureSliceViewOffset;
class StructureSliceCompEditorController;

class SliceOffsetGrip : public ComponentOffsetGrip {
public:
    // The ways a slice's place is typed, in the bar's order.
    enum class From { Start, End, Previous, Next };

    // The editor must outlive the grip's use; its validators refuse once it is gone.
    SliceOffsetGrip(DrawToolBase* tool, const LocalCS* localCS, std::shared_ptr<ModelCore::IFeature> structure,
                    double base, StructureSliceCompEditorController& editor,
                    std::shared_ptr<IStructureSliceViewOffset> slice);

    // What a typed place is handed to, as metres from the part's start;
    // its answer: taken.
    void setTypedStartOffsetHandler(std::function<bool(double)> handler) { m_typedStart = std::move(handler); }

    // The slice's place counted the given way; NaN where that neighbour is missing.
    double placeFrom(From from) const;
    // The offset from the part's start a value typed the given way stands
    // for; false when that way's rule refuses it.
    bool startOffsetFor(From from, double typed, double& startOffset) const;

protected:
    bool SetupToolBar() override;
    void UpdateToolBarImpl() override;
    bool UpdateValues() override;

private:
    From chosen() const;

    StructureSliceCompEditorController& m_editor;
    std::shared_ptr<IStructureSliceViewOffset> m_slice;
    std::array<std::shared_ptr<IStructureParameterValidator>, 4> m_validators;
    QPointer<QComboBox> m_from;
    QPointer<MiniToolBarEdit> m_edit;
    std::function<bool(double)> m_typedStart;
};

} // namespace kvon
