/*
 * Shows the station of a transition key in a text field and moves the key when another station is
 * typed. The typed value is first checked against the stations of the keys before and after it in
 * the list, and only a valid one reaches the design speeds. A neighbour the key lands on is
 * removed before the move.
 */
#include "DesignSpeedStationMtbEdit.h"

#include "ConstraintTransitionGripGizmo.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <cmath>

namespace kvon {

namespace {

struct DssCheck {
    bool valid = false;
    bool merge = false;
    double mergeStation = 0.0;
};

bool dssSame(double a, double b)
{
    // Squared distance, so the tolerance is 0.0001 in station, either way.
    return (a - b) * (a - b) <= 1e-8;
}

DssCheck checkTransitionStation(const DesignGeom::DesignSpeeds& speeds, const TransitionKeyId& id, double a)
{
    DssCheck check;
    const auto key = speeds.key(id.key);
    if (!key || (a == 0.0 && id.kind == 3))
        return check;
    double prev = 0.0, next = 0.0;
    const auto& keys = speeds.keys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].id == id.key) {
            // A station of 0 stands for "no neighbour" on that side.
            prev = i > 0 ? keys[i - 1].station : 0.0;
            next = i + 1 < keys.size() ? keys[i + 1].station : 0.0;
        }
    // The last key has next == 0, which the range test below would take as an upper limit and so
    // refuse each positive station; it skips that test when it lies at or beyond prev.
    if (!(a != 0.0 && next == 0.0 && (a > prev || dssSame(prev, a)))) {
        if (a < prev || a > next)
            return check;
        if (dssSame(prev, a) && prev != 0.0) {
            check.merge = true;
            check.mergeStation = prev;
        } else if (dssSame(next, a) && next != 0.0) {
            check.merge = true;
            check.mergeStation = next;
        }
    }
    // Between neighbours at 120.4 and 180.9, 120.7 and 180.2 are refused for sharing whole
    // stations 120 and 180, while 121.0 passes. A merge must pass this too: with prev 99.99995,
    // 100.00003 does.
    check.valid = std::floor(a) != std::floor(next) && std::floor(a) != std::floor(prev);
    return check;
}

} // namespace

void DesignSpeedStationMtbEdit::setupToolBar(ConstraintGripGizmo* grip, MiniToolBar* bar)
{
    auto* transition = dynamic_cast<ConstraintTransitionGripGizmo*>(grip);
    if (!bar || !transition)
        return;
    ConstraintGripMtbEdit::setupToolBar(grip, bar);
    if (m_edit)
        m_edit->setReadOnly(transition->getTransitionKeyId().kind == 1);
}

void DesignSpeedStationMtbEdit::updateToolBar(ConstraintGripGizmo* grip, const Vec3d&)
{
    auto* transition = dynamic_cast<ConstraintTransitionGripGizmo*>(grip);
    double station = 0.0;
    if (m_edit && transition && transition->keyStation(station)) {
        m_edit->setMetres(station);
        // Read back from the field because updateValues compares against the field's own number;
        // any rounding there then doesn't count as an edit.
        m_shown = m_edit->metres();
    }
}

bool DesignSpeedStationMtbEdit::updateValues(ConstraintGripGizmo* grip)
{
    auto* transition = dynamic_cast<ConstraintTransitionGripGizmo*>(grip);
    const auto geometry = grip ? grip->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    if (!m_edit || !transition || !manager)
        return false;
    const double a = m_edit->metres();
    if (std::isnan(a) || a == m_shown)
        return false;
    DesignGeom::DesignSpeeds& speeds = manager->designSpeeds();
    const DssCheck check = checkTransitionStation(speeds, transition->getTransitionKeyId(), a);
    if (!check.valid)
        return false;
    if (check.merge)
        for (const DesignGeom::TransitionKey& k : speeds.keys())
            if (dssSame(k.station, check.mergeStation) && k.id != transition->getTransitionKeyId().key) {
                speeds.removeKey(k.id);
                // Removing a key changes the list being walked, so the loop must stop here.
                break;
            }
    return speeds.moveKey(transition->getTransitionKeyId().key, a) == DesignGeom::StatusCode::Ok;
}

} // namespace kvon
