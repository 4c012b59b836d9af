#pragma once

// The grip of one transition of a component road: dragging it moves the
// transition along the road, once its validator has accepted the station.
// A point the validator gives no station for moves nothing. The grip stands
// on the road as drawn (its profile, or the drawn ground for a road without
// one). Made for Transitions::TransitionKey.

#include <Framework/Tools/DrawTools/CFGripGizmoBase.h>
#include <Framework/Tools/DrawTools/CFValidator.h>

namespace kvon {

template <typename Key>
class CFGripGizmo : public CFGripGizmoBase {
public:
    CFGripGizmo(const Key& key, DrawToolBase* tool, const LocalCS* localCS, short classType,
                std::shared_ptr<ModelCore::IRoadModel> model, std::shared_ptr<CFGripGlyph> glyph,
                std::shared_ptr<CFValidator<Key>> validator);
    ~CFGripGizmo() override;

    bool GetPoint(Vec3d& point) const override;
    bool SetPoint(const Vec3d& point) override;
    // `point` and `corrected` in model coordinates.
    virtual bool validatePoint(const Vec3d& point, Vec3d& corrected, double& station);

    const Key& key() const { return m_key; }

protected:
    const std::shared_ptr<CFValidator<Key>>& validator() const { return m_validator; }

private:
    Key m_key;
    std::shared_ptr<CFValidator<Key>> m_validator;
};

} // namespace kvon
