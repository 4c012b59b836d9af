#pragma once

// The featurizer of a new road drawn by the road draw tools. A tool gives it
// the road's style (a component road's: an instanced assembly, with the
// assembly's references): the new road row keeps the style (so the road is
// drawn in it), and so does the definition row where its table has a style
// column; a component road's stored geometry starts with one zone of that
// assembly over the whole road, so it is a component road from its first
// commit.

#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Json/Dom.h>

#include <memory>
#include <string>

namespace kvon {

namespace ModelCore {
class IRoadModel;
}

class RoadAlignmentFeaturizer : public DesignGeometryFeaturizerBase {
public:
    explicit RoadAlignmentFeaturizer(Database* db);
    ~RoadAlignmentFeaturizer() override;

    void setOverrideStyle(const std::wstring& style) { m_overrideStyle = style; }
    const std::wstring& getOverrideStyle() const { return m_overrideStyle; }
    // An assembly's references (non-empty array), or anything else for a
    // road without components.
    void setAssemblyReferences(const Dom& references) { m_references = references; }
    const Dom& assemblyReferences() const { return m_references; }

    // The name typed in the road-creation panel; empty keeps the row's own.
    void setName(const std::wstring& name) { m_name = name; }
    const std::wstring& getName() const { return m_name; }

    // What the road-creation panel chose for the road, for its usage record.
    void setRoadDesignStandards(const std::wstring& name) { m_standards = name; }
    const std::wstring& getRoadDesignStandards() const { return m_standards; }
    void setFunction(const std::wstring& function) { m_function = function; }
    // False when no function was chosen.
    bool getFunction(std::wstring& function) const;
    void setDefaultDesignSpeed(double speed) { m_designSpeed = speed; }
    // False when no speed was chosen.
    bool getDefaultDesignSpeed(double& speed) const;

    // The road model of the road being drawn, which the profile view and the
    // road panels read while the road is not stored yet: made through the
    // application's road services as the active document's active road once
    // the drawing has a geometry (again when another road took its place),
    // then given the drawn geometry at each call. Nothing without road
    // services, a geometry or a road class; a road the services refused is
    // not asked for again by this featurizer.
    // For a stored road edited in place the model is that road's, made the
    // active road when another one is. False when there is no model to give
    // the geometry to.
    bool updateObjectModel();
    // The road model of a stored road read anew from the model, so that it
    // is the stored road again (an edit taken back); false for a new road or
    // without road services.
    bool revertObjectModel();
    std::shared_ptr<ModelCore::IRoadModel> getObjectModel() const { return m_objectModel.lock(); }

protected:
    void prepareNewAsset(CityObject& asset) const override;
    void prepareUpdatedAsset(CityObject& asset) const override;
    void prepareNewDefinition(CityObject& definition) const override;
    // A component road drawn on keeps its zones reaching over its whole
    // alignment.
    void carryStoredMembers(const Dom& stored, Dom& written) const override;
    // A new road starts with a profile on the ground it was drawn over, so
    // that its PVIs can be dragged at once.
    void prepareGeometry(DesignGeometryDef& geometry) override;

private:
    std::wstring m_overrideStyle;
    std::wstring m_name;
    Dom m_references;
    std::wstring m_standards;
    std::wstring m_function;
    double m_designSpeed = 0.0;
    std::weak_ptr<ModelCore::IRoadModel> m_objectModel;
    bool m_objectModelRefused = false;
};

} // namespace kvon
