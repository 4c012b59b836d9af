#pragma once

// What a bridge part's editor tells the grips that stand for its view: the
// validators they test and commit through, and the offset and skew as the
// editor last reported them. Main thread only.

#include <BridgeStructure/editors/BridgeCompEditorController.h>

#include <memory>

namespace kvon {

class ComponentEditorViewState : public IStructureCompEditorView {
public:
    void setProposalValidator(std::shared_ptr<IStructureProposalValidator> validator) override
    {
        m_proposal = std::move(validator);
    }
    void setOffsetValidator(std::shared_ptr<IStructureParameterValidator> validator) override
    {
        m_offsetValidator = std::move(validator);
    }
    void setEditedObjects(const std::vector<ObjectInfo>&) override {}
    void setStructureName(const std::wstring&) override {}
    void setComponentName(const std::wstring&) override {}
    void setStructureId(const ClassFeatureID&) override {}
    void skewChanged(double skewRadians) override { m_skew = skewRadians; }
    void offsetChanged(double offset, double, bool valid) override
    {
        m_offset = offset;
        m_offsetValid = valid;
    }
    void setOffsetEditable(bool) override {}
    void setStructureStartStation(double) override {}
    void setStructureEndStation(double) override {}
    void setIsPier(bool) override {}
    void setPierOffsets(const std::vector<double>&) override {}

protected:
    std::shared_ptr<IStructureProposalValidator> m_proposal;
    std::shared_ptr<IStructureParameterValidator> m_offsetValidator;
    double m_skew = 0.0;
    double m_offset = 0.0;
    bool m_offsetValid = false;
};

} // namespace kvon
