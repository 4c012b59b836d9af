/*
 * Ties a grip to one transition, found by its key through the model's zone reader and moved
 * through its zone editor. Reading a position goes from model to local edit coordinates; writing
 * goes back to model coordinates, through the validator, and reaches the editor as a station only.
 * Nothing about the position is stored here, so each read reflects the road's current state.
 */
#include "CFGripGizmo.h"

#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>

#include <Oriv_Data/TransitionKey.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IZoneEditor.h>

#include <cmath>
#include <limits>

namespace kvon {

template <typename Key>
CFGripGizmo<Key>::CFGripGizmo(const Key& key, DrawToolBase* tool, const LocalCS* localCS, short classType,
                              std::shared_ptr<ModelCore::IRoadModel> model, std::shared_ptr<CFGripGlyph> glyph,
                              std::shared_ptr<CFValidator<Key>> validator)
    : CFGripGizmoBase(tool, localCS, classType, std::move(model), std::move(glyph))
    , m_key(key)
    , m_validator(std::move(validator))
{
    // Runs here and not in the base constructor, because it calls GetPoint, which is pure virtual
    // there and needs the key.
    buildShape();
}

template <typename Key>
CFGripGizmo<Key>::~CFGripGizmo() = default;

template <typename Key>
bool CFGripGizmo<Key>::GetPoint(Vec3d& point) const
{
    const auto& road = model();
    const auto reader = road ? road->zoneReader() : nullptr;
    Vec3d at;
    if (!reader || !reader->transitionPoint(m_key, at))
        return false;
    // The reader's point is in plan: the grip stands on the road as the
    // view draws it, at its profile's height there, or on the drawn ground
    // for a road without heights of its own.
    double station = 0.0;
    Vec3d centre;
    // If either lookup fails, the reader's own height stays.
    if (reader->transitionStation(m_key, station) && road->centrelinePoint(station, centre))
        at.z = centre.z;
    point = toLocal(at);
    // The ground lookup takes a local point, so it has to follow toLocal.
    if (!road->hasPviDesign())
        if (PlaygroundGenerator* ground = drawTool() ? drawTool()->Gen() : nullptr)
            ground->findElevationLocal(point);
    return true;
}

template <typename Key>
bool CFGripGizmo<Key>::validatePoint(const Vec3d& point, Vec3d& corrected, double& station)
{
    if (!m_validator || !model())
        return true;
    return m_validator->validatePoint(model(), m_key, point, corrected, station);
}

template <typename Key>
bool CFGripGizmo<Key>::SetPoint(const Vec3d& point)
{
    const auto editor = model() ? model()->zoneEditor() : nullptr;
    if (!editor)
        return false;
    const Vec3d at = toModel(point);
    Vec3d corrected = at;
    // NaN marks "no station given": without a validator, validatePoint returns true and leaves it
    // untouched, and the finite check then refuses the move.
    double station = std::numeric_limits<double>::quiet_NaN();
    if (!validatePoint(at, corrected, station) || !std::isfinite(station))
        return false;
    return editor->moveTransition(m_key, station);
}

template class CFGripGizmo<Transitions::TransitionKey>;

} // namespace kvon
