#pragma once

// The check a grip asks before it moves what it edits. The base accepts
// everything; a point's station is then not known (`station` untouched).

#include <Oriv_Platform/Math/Vec.h>

#include <memory>

namespace kvon {

namespace ModelCore {
class IRoadModel;
}

template <typename Key>
class CFValidator {
public:
    virtual ~CFValidator() = default;

    virtual bool validatePoint(const std::shared_ptr<ModelCore::IRoadModel>& model, const Key& key,
                               const Vec3d& point, Vec3d& corrected, double& station)
    {
        (void)model, (void)key, (void)point, (void)corrected, (void)station;
        return true;
    }
    virtual bool validateStation(const std::shared_ptr<ModelCore::IRoadModel>& model, const Key& key,
                                 double requested, double& station)
    {
        (void)model, (void)key;
        station = requested;
        return true;
    }
};

} // namespace kvon
