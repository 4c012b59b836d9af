#pragma once

// The per-class handler of an edit tool, and the registry of their creators.
// The handler decides, for the features of one class, which edit gizmo the
// tool shows, whether a selection gets a bounding box, what happens around
// a rewrite and which featurizer remakes features from their markup; this
// class is the plain strategy every class without its own creator gets.
//
// Other libraries (the roads plug-in) register a creator for the classes
// they edit; the registry is empty when the library loads, is never emptied
// and has no lock: the user-interface thread does all of it.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QMenu;

namespace kvon {

class CityObject;
class Database;
class EditGizmoBase;
class EditTool;
class GeometryBuffer;
class LocalCS;
class LocalCSTransforms;
class MarkupFeaturizer;
class ObjectInfo;
class StyleManager;

class EditToolHandler {
public:
    using Creator = std::function<std::shared_ptr<EditToolHandler>(EditTool*)>;

    explicit EditToolHandler(EditTool* tool)
        : m_tool(tool)
    {
    }
    virtual ~EditToolHandler();
    // Copies share the featurizer.
    EditToolHandler(const EditToolHandler&) = default;
    EditToolHandler& operator=(const EditToolHandler&) = default;

    EditTool* tool() const { return m_tool; }

    // Hands the gizmo of createEditGizmo to the tool (shown, owned by the
    // tool from then on); false when there is none.
    virtual bool addFeatureEditGizmos(CityObject& row, const LocalCSTransforms* localCS, const ObjectInfo& object);
    // True: the selection gets no bounding box.
    virtual bool skipBboxGizmo(std::vector<ClassFeatureID>& selected);
    virtual void beginUpdateFeatures(
        ClassFeatureID markup, std::shared_ptr<GeometryBuffer>& geometry, const ObjectInfo& object);
    // After the rewrite: may add classes and widen the region to regenerate.
    virtual void endUpdateFeatures(const ObjectInfo& object, std::set<short>& classes, BBox2d& region);
    // For each feature moved, rotated or scaled as a whole.
    virtual void onGeometryTransform(
        const ClassFeatureID& feature, std::set<short>& classes, std::map<short, std::vector<BBox2d>>& regions);
    // After the edit context menu is filled, before it shows.
    virtual void addContextMenuItems(QMenu& menu);

    // Made on the first call from the tool's database, local edit frame and
    // resource path.
    const std::shared_ptr<MarkupFeaturizer>& getFeaturizer();

    // The first registration for a class stays; a second one is refused with
    // an error log line.
    static bool RegisterCreator(ClassType classType, Creator creator);

    static std::map<ClassType, Creator> Creators;

protected:
    virtual std::shared_ptr<MarkupFeaturizer> createFeaturizer(
        Database* db, StyleManager* styles, LocalCSTransforms* localCS, const wchar_t* resourcePath);
    // A feature edit gizmo, or (when useDesignGeometryGizmo) a design
    // geometry edit gizmo; null only when the latter cannot be made.
    virtual EditGizmoBase* createEditGizmo(CityObject& row, const LocalCSTransforms* localCS, const ObjectInfo& object);

    // Set by derived handlers; the base never sets it.
    bool useDesignGeometryGizmo = false;

private:
    EditTool* m_tool;
    std::shared_ptr<MarkupFeaturizer> m_featurizer;
};

} // namespace kvon
