#pragma once

// The featurizer of a drawn design geometry: the core's featurizer for one
// asset class, with the draw style the new feature takes and the defaults
// of the draw-tool settings. Lines and areas drawn here have no profile.

#include "IDesignGeometryFeaturizerProfile.h"

#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Json/Dom.h>

#include <memory>
#include <string>

namespace kvon {

class DesignGeometryFeaturizer : public DesignGeometryFeaturizerBase {
public:
    DesignGeometryFeaturizer(Database* db, short classID, std::wstring assetStyle, bool closed, Dom defaults,
                             std::shared_ptr<IDesignGeometryFeaturizerProfile> profile = nullptr);
    ~DesignGeometryFeaturizer() override;

    bool belongsToMe(ClassFeatureID feature) const { return feature == id(); }
    // Also forgets the asset style and the closed flag.
    void clear() override;
    void setAssetStyle(const std::wstring& style);
    const std::wstring& assetStyle() const { return m_assetStyle; }
    bool closed() const { return m_closed; }
    const Dom& defaults() const { return m_defaults; }
    // The profile's manipulator; empty without a profile.
    std::shared_ptr<ModelCore::IProfileGeomManip> getProfileManip() const;

protected:
    bool closesNewGeometry() const override { return m_closed; }
    // A new feature takes the asset style as its manual style.
    void prepareNewAsset(CityObject& asset) const override;
    // The usage record of the commit.
    void committed(bool created) override;
    // The profile readies the heights before anything is written.
    void prepareGeometry(DesignGeometryDef& geometry) override;

private:
    std::wstring m_assetStyle;
    bool m_closed;
    Dom m_defaults;
    std::shared_ptr<IDesignGeometryFeaturizerProfile> m_profile;
};

} // namespace kvon
