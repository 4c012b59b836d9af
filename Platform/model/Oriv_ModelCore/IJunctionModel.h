#pragma once

// An intersection or a roundabout as the model core holds it.

#include <Oriv_ModelCore/IFeature.h>

#include <Oriv_Platform/Math/Vec.h>

namespace kvon::ModelCore {

class IJunctionModel : public IFeature {
public:
    using IFeature::IFeature;
    ~IJunctionModel() override;

    // 0 intersection, 1 roundabout.
    virtual int junctionKind() const = 0;
    // The junction's point (its centre).
    virtual Vec3d junctionPoint() const = 0;

    // Turns the junction into the other kind in its rows; the cache must
    // then be asked again for the feature.
    class TypeConverter {
    public:
        virtual ~TypeConverter();
        // `isIntersection`: the kind the junction is now. False: nothing changed.
        virtual bool convert(bool isIntersection) = 0;
    };
    // Null when the junction cannot be converted.
    virtual TypeConverter* typeConverter();
};

} // namespace kvon::ModelCore
