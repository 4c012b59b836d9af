#pragma once

// A transformation between two coordinate systems, by PROJ. Coordinates are
// easting/longitude first (x) and northing/latitude second (y) on both sides;
// z is the height: in metres for geographic systems, in the unit of the
// plan coordinates for projected systems without a height axis (a model in
// feet has its heights in feet), else in the unit of the system's height
// axis. Usable from any thread
// (uses are serialised per transformation). Keep none in static storage:
// PROJ's per-thread state is gone when static objects are destroyed.

#include <Oriv_Platform/Geo/ITransform.h>

#include <memory>
#include <mutex>
#include <string>

struct PJconsts;

namespace kvon {

class SRSCoordSys;

class SRSTransform : public ITransform {
public:
    enum class Status {
        Ok,
        MissingSystem,    // a system was null
        NotTransformable, // an arbitrary system with another system: no relation between them
        Failed,           // PROJ found no transformation (logged)
    };

    // Null when there is no transformation; `status`, when given, says why.
    // Two equivalent systems give the identity. Finding a transformation may
    // take PROJ tens of milliseconds, so the last 64 pairs asked for are
    // remembered (also those without one) and asking again is cheap; the same
    // object may then be handed to several callers.
    static std::shared_ptr<SRSTransform> Create(const SRSCoordSys* from, const SRSCoordSys* to,
                                                Status* status = nullptr);
    static std::shared_ptr<SRSTransform> Create(const std::shared_ptr<const SRSCoordSys>& from,
                                                const std::shared_ptr<const SRSCoordSys>& to,
                                                Status* status = nullptr);

    ~SRSTransform() override;
    SRSTransform(const SRSTransform&) = delete;
    SRSTransform& operator=(const SRSTransform&) = delete;

    bool IsIdentity() const { return m_operation == nullptr; }
    // PROJ's name of the operation ("Inverse of UTM zone 33N ..."); empty
    // for the identity.
    std::wstring GetDescription() const { return m_description; }

    bool TransformPoints(double* x, double* y, double* z, size_t count) const override;

protected:
    bool TransformBox(BBox2d& box) const override;

private:
    friend class SRSCoordSys;
    SRSTransform(PJconsts* operation, std::wstring description, double metresPerSourceHeight = 1.0,
                 double metresPerTargetHeight = 1.0);
    static std::shared_ptr<SRSTransform> Build(const SRSCoordSys* from, const SRSCoordSys* to, Status* status);
    // Forgets the remembered pairs (SRSCoordSys::Cleanup).
    static void ClearCache();

    mutable std::mutex m_mutex;
    PJconsts* m_operation; // null for the identity
    std::wstring m_description;
    // PROJ passes z through a system without a height axis unchanged; these
    // put it into metres on the way in and into the target's unit on the way out.
    double m_metresPerSourceHeight;
    double m_metresPerTargetHeight;
};

} // namespace kvon
