#pragma once

// A component road's sections as drainage must see them on its curves: the
// components are laid out at the normal crown, and the road's applied
// superelevation turns each side's lanes and shoulders about the crown to
// the slope that side has at the station (what the road's surface is built
// to); whatever lies beyond them (gutters, curbs, sidewalks) is carried
// along at the height their outer edge moved to.

#include <Styles/ComponentRoadSectionSource.h>

#include <Oriv_ModelCore/Superelevation.h>

#include <memory>
#include <vector>

namespace kvon {

namespace ModelCore {
class IRoadModel;
}

class SuperelevatedSectionSource final : public ComponentRoadSectionSource {
public:
    // The sections given when the road's superelevation is not applied or
    // turns no curve; null for null.
    static std::shared_ptr<ComponentRoadSectionSource> wrap(const ModelCore::IRoadModel& road,
                                                            std::shared_ptr<ComponentRoadSectionSource> sections);
    // The road's sections, tilted where its superelevation says.
    static std::shared_ptr<ComponentRoadSectionSource> forRoad(const ModelCore::IRoadModel& road,
                                                               const StyleManager& styles, const Database* db);

    SuperelevatedSectionSource(std::shared_ptr<ComponentRoadSectionSource> sections,
                               std::vector<ModelCore::Superelevation::CurveData> curves);

    bool sectionAt(double station, vrex::api::ComponentModel::AssemblyCrossSection& section) const override;
    bool assemblyAt(double station, vrex::api::ComponentModel::Assembly& assembly) const override;
    const vrex::api::ComponentModel::Toolkit& toolkit() const override;

    // How much each side's lanes turn at the station, as a change of their
    // slope (rise over run out from the centreline; positive raises the
    // side's edge); false, both 0, where no curve's transitions reach.
    static bool tiltsAt(const std::vector<ModelCore::Superelevation::CurveData>& curves, double station,
                        double& left, double& right);
    // Turns the section's lanes and shoulders by the tilts, and moves the
    // components beyond them by what their outer edge rose.
    static void tilt(vrex::api::ComponentModel::AssemblyCrossSection& section, double left, double right);

private:
    std::shared_ptr<ComponentRoadSectionSource> m_sections;
    std::vector<ModelCore::Superelevation::CurveData> m_curves;
};

} // namespace kvon
