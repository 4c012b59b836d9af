#pragma once

// The draw tool of barriers: the generic draw tool, except that a barrier
// drawn with a 3-D model style gets a spacing of 10 between the models. Its
// Qt identity stays the generic tool's (no meta-object of its own).

#include <Framework/Tools/DrawTools/DrawTool.h>

namespace kvon {

class BarrierDrawTool : public DrawTool {
public:
    explicit BarrierDrawTool(const std::shared_ptr<DrawToolSettings>& settings, QObject* parent = nullptr);

    // The spacing between a barrier's models.
    static constexpr double ModelSpacing = 10.0;

protected:
    void postFeaturizeMarkup(const ClassFeatureID& feature, const BBox2d& region,
                             std::set<ClassType>& affected) const override;
};

} // namespace kvon
