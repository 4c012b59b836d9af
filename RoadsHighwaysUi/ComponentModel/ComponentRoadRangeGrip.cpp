/*
 * Adds one validator, owned by the grip and shared by its station and length fields, to the
 * toolbar that the base class builds.
 */
#include "ComponentRoadRangeGrip.h"

#include "ComponentRoadParameterValidator.h"

#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_UiComponents/StationMiniToolBarEdit.h>

namespace kvon {

ComponentRoadRangeGrip::ComponentRoadRangeGrip(DrawToolBase* tool, const LocalCS* localCS, IComponentRangeGrip* path,
                                               const std::pair<Vec3d, double>& initial, std::shared_ptr<void> item,
                                               MTBOptions options)
    : ComponentRangeGripBase(tool, localCS, path, initial, std::move(item), options)
    , m_validator(std::make_unique<ComponentRoadParameterValidator>())
{
}

// The fields hold their validator by a guarded pointer, so it may go first.
ComponentRoadRangeGrip::~ComponentRoadRangeGrip() = default;

bool ComponentRoadRangeGrip::SetupToolBar()
{
    // The base call comes first because the fields are fetched afterwards. Each is tested for its
    // option and for null, and the base result is returned unchanged.
    const bool done = ComponentRangeGripBase::SetupToolBar();
    if (m_options.showStation && stationEdit())
        stationEdit()->setValidator(m_validator.get());
    if (m_options.showLength && lengthEdit())
        lengthEdit()->setValidator(m_validator.get());
    return done;
}

} // namespace kvon
