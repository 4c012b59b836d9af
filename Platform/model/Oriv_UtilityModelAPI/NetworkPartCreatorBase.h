#pragma once

// Makes the parts of a utility network in the model. The order is fixed:
// preCreateAssets (the design, nothing written), then in one undo step each
// feature through setCommonVals and getOverridePointForIndex, saveFeatures
// and saveMarkup, then postCreateAssets (regions redrawn, changes signalled).
// Nothing is written when preCreateAssets fails; a failed write leaves no
// undo step.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kvon {
class Database;
class GeometryBuffer;
class StyleManager;
} // namespace kvon

namespace kvon::UtilityModelAPI {

struct NetworkPartCreationData {
    std::wstring undoText; // the undo step's name
    // A sketched network: the model, its styles and the points picked, in
    // model coordinates (this layer keeps no local frames).
    Database* database = nullptr;
    const StyleManager* styles = nullptr;
    std::vector<Vec3d> sketch;
    // The markup style and name of each feature class that gets markups
    // (the sketched shapes the features stand for); none: no markups.
    std::map<ClassID, std::wstring> markupStyles, markupNames;
};

// A markup written for a feature class at a sketch index.
struct NetworkPartMarkupRecord {
    int64_t id = -1;
    ClassType classType = ClassType_Unknown;
    ClassID classID = -1;
    std::wstring name;
    int count = 1;
    int index = 0;
};

class NetworkPartCreatorBase {
public:
    // Runs `edits` and closes what they wrote as one undo step named `text`;
    // false when there is no document or `edits` failed.
    using UndoStep = std::function<bool(const std::wstring& text, const std::function<bool()>& edits)>;

    explicit NetworkPartCreatorBase(NetworkPartCreationData data);
    virtual ~NetworkPartCreatorBase();

    bool createAssets(const UndoStep& undoStep);

    static std::wstring GetDefaultAssetNamePrefix(ClassType type);

    const std::vector<NetworkPartMarkupRecord>& markupRecords() const { return m_markupRecords; }
    const std::set<ClassID>& markedClasses() const { return m_markedClasses; }
    // Existing features the sketch reached instead of making new ones.
    const std::vector<ClassFeatureID>& existingFeatures() const { return m_existingFeatures; }

protected:
    virtual bool preCreateAssets() = 0;
    virtual bool createDbAssets();
    virtual void postCreateAssets() {}
    virtual void setCommonVals(int /*index*/) {}
    virtual void clear() {}
    // A point that replaces the design's for the feature; false: none.
    virtual bool getOverridePointForIndex(int /*index*/, Vec3d& /*point*/) { return false; }
    virtual bool saveMarkup() { return true; }
    virtual bool saveFeatures() = 0;
    virtual int featureCount() const = 0;

    const NetworkPartCreationData& creationData() const { return m_data; }

    // A markup row of the model for features of `classID`, in the creation
    // data's style for that class; its id, -1 when the model keeps no
    // markups or the row does not write.
    virtual int64_t writeMarkupRecord(const GeometryBuffer& geometry, ClassID classID, const std::wstring& style);
    std::vector<NetworkPartMarkupRecord> m_markupRecords;
    std::set<ClassID> m_markedClasses;
    std::vector<ClassFeatureID> m_existingFeatures;

    // The drainage part of the creation data's model at `point` (in plan,
    // within 0.5 m): a pipe connector or end structure at its point first,
    // else a pipeline passing by; `elevation` is the structure's point's
    // height or the pipeline's centre there (its invert line plus half its
    // height). False: none.
    bool drainageComponentSnappedAtLocation(const Vec3d& point, ClassFeatureID& found, double& elevation) const;

private:
    NetworkPartCreationData m_data;
};

} // namespace kvon::UtilityModelAPI
