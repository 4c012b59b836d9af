#pragma once

// The featurizer of a drawn design geometry: the core's featurizer for one
// asset class, with the draw style the new feature takes and the defaults
// of the draw-tool settings. Lines and areas have no profile here.

#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Json/Dom.h>

#include <string>

namespace kvon {

class DesignGeometryFeaturizer : public DesignGeometryFeaturizerBase {
public:
    DesignGeometryFeaturizer(Database* db, short classID, std::wstring assetStyle, bool closed, Dom defaults);
    ~DesignGeometryFeaturizer() override;

    bool belongsToMe(ClassFeatureID feature) const { return feature == id(); }
    void setAssetStyle(const std::wstring& style);
    const std::wstring& assetStyle() const { return m_assetStyle; }
    bool closed() const { return m_closed; }
    const Dom& defaults() const { return m_defaults; }

protected:
    // A new feature takes the asset style as its manual style.
    void prepareNewAsset(CityObject& asset) const override;
    // The usage record of the commit.
    void committed(bool created) override;

private:
    std::wstring m_assetStyle;
    bool m_closed;
    Dom m_defaults;
};

} // namespace kvon
