#pragma once

// The grading methods that tie a road side to the terrain: a transition, a
// fixed width, fixed cut and fill slopes, a sequential bench, a retaining
// wall (also the vertical wall of a road cap) and a multi-level grading made
// of several of these. Each keeps its parameters and writes and reads them
// as a JSON body; `Create` builds the right kind from such a body.

#include <Oriv_Json/Dom.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class GradingComponent {
public:
    enum Type : int {
        TransitionType = 1,
        FixedWidthType = 2,
        FixedSlopeType = 3,
        GradingToDistanceType = 4,
        SequentialBenchType = 5,
        RetainingWallType = 6,
        RoadCapVerticalWallType = 7,
        MultiLevelType = 8,
    };
    enum SlopeDirection : int { SlopeDirection1 = 1, SlopeDirection2 = 2, SlopeDirection3 = 3 };

    virtual ~GradingComponent();

    Type type() const { return m_type; }
    double gradingLimit() const { return m_gradingLimit; }
    void setGradingLimit(double limit) { m_gradingLimit = limit; }

    // {"type", "gradingLimit", then the members of the kind}.
    virtual void toDom(Dom& body) const;
    // The component a body describes; null for a body of no known kind.
    static std::shared_ptr<GradingComponent> Create(const Dom& body);

protected:
    GradingComponent(Type type, double gradingLimit);
    virtual void fromDom(const Dom& body);

private:
    static std::shared_ptr<GradingComponent> CreateAt(const Dom& body, int depth);

    Type m_type;
    double m_gradingLimit;
};

class Transition : public GradingComponent {
public:
    Transition(double gradingLimit, std::wstring material);
    const std::wstring& material() const { return m_material; }
    void setMaterial(const std::wstring& material) { m_material = material; }
    void toDom(Dom& body) const override;

protected:
    void fromDom(const Dom& body) override;

private:
    std::wstring m_material;
};

class FixedWidthGrading : public GradingComponent {
public:
    FixedWidthGrading(double width, std::wstring material);
    double width() const { return gradingLimit(); }
    const std::wstring& material() const { return m_material; }
    void setMaterial(const std::wstring& material) { m_material = material; }
    void toDom(Dom& body) const override;

protected:
    void fromDom(const Dom& body) override;

private:
    std::wstring m_material;
};

// The cut and fill slopes shared by the sloped kinds.
class SlopedGrading : public GradingComponent {
public:
    double cutSlope() const { return m_cutSlope; }
    double fillSlope() const { return m_fillSlope; }
    void setCutSlope(double slope) { m_cutSlope = slope; }
    void setFillSlope(double slope) { m_fillSlope = slope; }
    void toDom(Dom& body) const override;

protected:
    SlopedGrading(Type type, double gradingLimit, double cutSlope, double fillSlope);
    void fromDom(const Dom& body) override;

private:
    double m_cutSlope;
    double m_fillSlope;
};

class FixedSlopeGrading : public SlopedGrading {
public:
    FixedSlopeGrading(double gradingLimit, double cutSlope, double fillSlope, SlopeDirection direction,
                      std::wstring cutMaterial, std::wstring fillMaterial);
    SlopeDirection slopeDirection() const { return m_direction; }
    void setSlopeDirection(SlopeDirection direction) { m_direction = direction; }
    const std::wstring& cutMaterial() const { return m_cutMaterial; }
    const std::wstring& fillMaterial() const { return m_fillMaterial; }
    void setCutMaterial(const std::wstring& material) { m_cutMaterial = material; }
    void setFillMaterial(const std::wstring& material) { m_fillMaterial = material; }
    void toDom(Dom& body) const override;

protected:
    void fromDom(const Dom& body) override;

private:
    SlopeDirection m_direction;
    std::wstring m_cutMaterial;
    std::wstring m_fillMaterial;
};

class SequentialBench : public SlopedGrading {
public:
    SequentialBench(double gradingLimit, double cutSlope, double fillSlope, std::wstring slopeMaterial);
    const std::wstring& slopeMaterial() const { return m_slopeMaterial; }
    void setSlopeMaterial(const std::wstring& material) { m_slopeMaterial = material; }
    void toDom(Dom& body) const override;

protected:
    void fromDom(const Dom& body) override;

private:
    std::wstring m_slopeMaterial;
};

class RetainingWall : public SlopedGrading {
public:
    RetainingWall(double gradingLimit, double cutSlope, double fillSlope, double wallLimit);
    // The wall's own reach, which caps the grading limit of its side.
    double limit() const { return m_limit; }
    void setLimit(double limit) { m_limit = limit; }
    const std::wstring& slopeMaterial() const { return m_slopeMaterial; }
    const std::wstring& wallMaterial() const { return m_wallMaterial; }
    void setSlopeMaterial(const std::wstring& material) { m_slopeMaterial = material; }
    void setWallMaterial(const std::wstring& material) { m_wallMaterial = material; }
    void toDom(Dom& body) const override;

protected:
    RetainingWall(Type type, double gradingLimit, double cutSlope, double fillSlope, double wallLimit);
    void fromDom(const Dom& body) override;

private:
    double m_limit;
    std::wstring m_slopeMaterial;
    std::wstring m_wallMaterial;
};

class RoadCapVerticalWall : public RetainingWall {
public:
    RoadCapVerticalWall(double gradingLimit, double wallLimit);
};

class MultiLevelGrading : public GradingComponent {
public:
    explicit MultiLevelGrading(std::vector<std::shared_ptr<GradingComponent>> components = {});
    const std::vector<std::shared_ptr<GradingComponent>>& components() const { return m_components; }
    void toDom(Dom& body) const override;

protected:
    void fromDom(const Dom& body) override;

private:
    std::vector<std::shared_ptr<GradingComponent>> m_components;
};

} // namespace kvon
