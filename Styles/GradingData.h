#pragma once

// The roadside grading of one road side: a behaviour mask, the grading
// groups of older data (only the first one carries meaning) and the grading
// component the terrain is graded with. Setters keep the first group and the
// component in step; copies share the component.

#include <Oriv_Tin/GradingComponent.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

// The side of a road a grading part belongs to: 2 and 3 for the two sides, 0 for none.
enum RoadSideGradingType : int { RoadSideGrading_None = 0, RoadSideGrading_SideA = 2, RoadSideGrading_SideB = 3 };

class GradingData {
public:
    using gradingMask = uint16_t;
    // 0 fixed width, 1 and 2 fixed slope; above 2 the data is not valid.
    enum enAlgorithm : uint8_t { FixedWidth = 0, FixedSlope = 1, FixedSlope2 = 2 };
    // 1 and 2 the slope directions of a fixed slope; anything else is 3.
    enum enDirection : uint8_t { Direction1 = 1, Direction2 = 2, Direction3 = 3 };

    struct GradingGroup {
        double cutSlope = 0.0;
        double fillSlope = 0.0;
        double gradingLimit = 0.0;
        std::wstring cutMaterial;
        std::wstring fillMaterial;
        enAlgorithm algorithm = FixedWidth;
        bool isTransition = false;
        enDirection direction = Direction3;
    };

    GradingData();
    // A JSON text; an empty or unreadable text gives the empty data.
    explicit GradingData(const std::wstring& json);
    GradingData(const GradingData&);
    GradingData(GradingData&&) noexcept;
    GradingData& operator=(const GradingData&);
    GradingData& operator=(GradingData&&) noexcept;
    ~GradingData();

    // One default group (slopes 1/3, limit 10) and its fixed-width component.
    static GradingData defaultGradingData();

    // False when the data read is not valid (what was read stays).
    bool from(const Dom& body);
    void to(Dom& body) const;
    std::string ToJson() const;
    static std::string ToJson(gradingMask behavior);
    // Scales the grading limit of every group.
    void Convert(double factor);

    bool isValid() const;
    double getCutSlope() const;
    double getFillSlope() const;
    double getGradingLimit() const;
    std::wstring getCutMaterial() const;
    std::wstring getFillMaterial() const;
    enAlgorithm getAlgorithm() const;
    enDirection getDirection() const;
    bool isTransition() const;
    gradingMask getBehavior() const { return behavior; }
    bool isValidGradingLimit() const;
    std::shared_ptr<GradingComponent> gradingComponent() const { return m_gradingComponent; }
    // Also true when a multi-level grading holds a component of the type.
    bool hasComponent(const GradingComponent::Type& type) const;

    void setCutSlope(double slope);
    void setFillSlope(double slope);
    void setGradingLimit(double limit);
    void setCutMaterial(std::wstring material);
    void setFillMaterial(std::wstring material);
    void setAlgorithm(enAlgorithm algorithm);
    void setDirection(enDirection direction);
    void setTransition(bool transition);
    void setBehavior(gradingMask mask);
    void setGradingComponent(const std::shared_ptr<GradingComponent>& component);

    // The feature part id of a grading side: a hash of the text and the index,
    // for sides 2 and 3; 0 for other types and -1 when no id can be formed.
    static int64_t GetfeaturePartID(const RoadSideGradingType& type, const std::wstring& text, int index);
    // 2 or 3 for the two grading sides of a road (part kinds 1 and 2), 0 for
    // any other part.
    static RoadSideGradingType getTypeByFeaturePartID(const int64_t& partID);

    gradingMask behavior = 0xFFFF;
    std::vector<GradingGroup> groups;

private:
    bool groupValid() const;
    const GradingGroup& current() const;
    void replaceWithLegacyComponent();

    std::shared_ptr<GradingComponent> m_gradingComponent;
};

} // namespace kvon
