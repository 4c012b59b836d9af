#pragma once

#include <Oriv_ModelCore/IBridgeGradingProvider.h>
#include <Oriv_Tessaly/TerrainAPI.h>

namespace kvon::ModelCore::BridgeModel::Private {

// Files gradings and cut-outs of bridges with the terrain library and
// removes them again, in the model the terrain library is pointed at, else
// the active model (fixed when the provider is made).
class BridgeGradingProviderImpl : public IBridgeGradingProvider {
public:
    BridgeGradingProviderImpl();
    ~BridgeGradingProviderImpl() override;

    bool removeTerrainOperations(const ObjectInfo& owner, const std::wstring& name) override;
    std::wstring addGrading(const ObjectInfo& owner, const std::shared_ptr<GeometryBuffer>& geometry,
                            const Dom& description, const std::wstring& text1, const std::wstring& text2,
                            const std::wstring& text3) override;
    std::wstring addCutOut(const ObjectInfo& owner, const std::shared_ptr<GeometryBuffer>& geometry,
                           const std::wstring& text) override;

private:
    TerrainAPI m_terrain;
};

} // namespace kvon::ModelCore::BridgeModel::Private
