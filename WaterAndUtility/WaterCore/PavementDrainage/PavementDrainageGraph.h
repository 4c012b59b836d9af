#pragma once

// The drainage graph of the network that drains one road's pavement. When
// the parts adjustment runs, every structure where water leaves the network
// (an inlet or manhole with pipes in and none out, set out along a
// direction) gets an outfall: its vertex where the outfall pipe daylights on
// the road's side slope, the pipe to it, an outfall handler and the end
// structure the rules give. It keeps the catalogue of end-structure sizes of
// the chosen family, shared with every handler it made. Like the base it
// works in model coordinates, metres.

#include "DrainageGraph.h"
#include "OutfallHandler.h"

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon {
class Database;
class DrainageContentManager;
namespace ModelCore {
class IRoadModel;
}
} // namespace kvon

namespace kvon::WaterModelAPI {

namespace DrainageDesignUtils::DrainageEndStructuresUtils {

// One outfall as the builder hands it on for writing: its handler (the end
// structure and where it stands), the id of its pipe edge and the outfall's
// position (model coordinates, the pipe's centre line).
struct DrainageEndStructureHandlerHelper {
    DrainageEndStructureHandlerHelper(std::shared_ptr<WaterCore::OutfallUtils::OutfallHandler> handler, int pipeId,
                                      const Vec3d& point)
        : handler(std::move(handler)), pipeId(pipeId), point(point)
    {
    }
    std::shared_ptr<WaterCore::OutfallUtils::OutfallHandler> handler;
    int pipeId;
    Vec3d point;
};

} // namespace DrainageDesignUtils::DrainageEndStructuresUtils

class PavementDrainageGraph : public DrainageGraph {
public:
    // The road's border with its grading between two stations (a closed
    // ring, model coordinates); false when the road gives none.
    using RoadBorder = std::function<bool(double from, double to, GeometryBuffer& border)>;
    using EndStructure = std::pair<DrainageEndStructurePartType, DrainageEndStructureInfo>;

    // Without `withOutfalls` no outfall is made. `road` may be null (the
    // structures' offsets from it are then 0); the top borders go to the
    // cross-sections.
    PavementDrainageGraph(const WaterCore::PavementDrainageRuleInfo& ruleInfo,
                          std::shared_ptr<DrainageContentManager> content, bool withOutfalls, const Database* db,
                          std::shared_ptr<const ModelCore::IRoadModel> road, std::shared_ptr<GeometryBuffer> topBorder,
                          std::shared_ptr<GeometryBuffer> otherTopBorder, const Vec2d& outfallPipeSize);
    ~PavementDrainageGraph() override;

    void setRoadBorder(RoadBorder border) { m_roadBorder = std::move(border); }

    // Loads every size of the family (an empty id: the rule's) into the
    // catalogue, in place, ascending by barrel diameter; a family the
    // content has no sizes of keeps the catalogue. True when the catalogue
    // is not empty.
    virtual bool updateEndStructuresInfoList(const std::string& familyId, const std::string& sizeId);
    // The content's end structure of that size; type 0 and a zeroed record
    // when the content has none.
    virtual EndStructure getEndStructureInfo(const std::string& sizeId) const;
    // The family's sizes from the library into the catalogue, in place; a
    // family with none leaves it as it was.
    virtual void fillEndStructuresInfoList(const std::string& familyId, const std::string& sizeId);
    // Every size of the family (empty ids: the rule's); false when the rule
    // names none the content has or the catalogue stays empty.
    virtual bool loadEndStructuresInfoList(const std::string& familyId, const std::string& sizeId);
    // The end structure a new outfall gets: the rule's part, else the type
    // its "EndTreatmentForm" names with the default flared end section's
    // sizes; type 0 while outfalls are switched off.
    EndStructure getDefaultEndStructure() const;
    // Signed plan distance from the road's alignment, negative on its left;
    // 0 without road or projection.
    static double getOffsetFromRoad(const std::shared_ptr<const ModelCore::IRoadModel>& road, const Vec3d& point);

    // The outfalls made, by vertex id, each at its pipe's end.
    std::vector<DrainageDesignUtils::DrainageEndStructuresUtils::DrainageEndStructureHandlerHelper>
    endStructureHandlers() const;

    // Shared with the outfall handlers; null until first loaded.
    const std::shared_ptr<EndStructureList>& endStructuresInfoList() const { return m_endStructures; }
    const Vec2d& outfallPipeSize() const { return m_outfallPipeSize; }

protected:
    void addOutfalls() override;
    // The outfall through the road's cross-section at `point` (model
    // coordinates) along `direction`: the pipe end and the section lines on
    // its side and the other; false when the section cannot be made.
    virtual bool outfallSection(const Vec3d& point, const Vec2d& direction, double station, double roadOffset,
                                bool inlet, Vec3d& pipeEnd, std::vector<SectionLine>& near,
                                std::vector<SectionLine>& other, bool& borderFound);

private:
    std::shared_ptr<DrainageContentManager> m_content;
    Vec2d m_outfallPipeSize;
    bool m_withOutfalls;
    const Database* m_db;
    std::shared_ptr<const ModelCore::IRoadModel> m_road;
    std::shared_ptr<GeometryBuffer> m_topBorder, m_otherTopBorder;
    std::shared_ptr<EndStructureList> m_endStructures;
    RoadBorder m_roadBorder;
};

// A new graph with shared ownership, from the constructor's arguments.
std::shared_ptr<PavementDrainageGraph> createPavementDrainageGraph(const WaterCore::PavementDrainageRuleInfo& ruleInfo,
                                                                   std::shared_ptr<DrainageContentManager> content,
                                                                   bool withOutfalls, const Database* db,
                                                                   std::shared_ptr<const ModelCore::IRoadModel> road,
                                                                   std::shared_ptr<GeometryBuffer> topBorder,
                                                                   std::shared_ptr<GeometryBuffer> otherTopBorder,
                                                                   const Vec2d& outfallPipeSize);

} // namespace kvon::WaterModelAPI
