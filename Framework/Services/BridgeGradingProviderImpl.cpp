/*
 * Files gradings and cut-outs with the terrain library on behalf of an owner, and takes them out
 * again by owner and name. The calls go through one terrain object, bound in the constructor to
 * the library's current model or else the active one. An add answers the string the library
 * returns for the new operation, or an empty string when the input is refused.
 */
#include "BridgeGradingProviderImpl.h"

#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Tin/TerrainOperation.h>

#include <Styles/GradingData.h>

namespace kvon::ModelCore::BridgeModel::Private {

namespace {

// The terrain library is pointed at a model only while it is prepared; the
// bridges being edited belong to the active model.
Database* bridgeGradingModel()
{
    if (Database* current = TerrainAPI::getCurrentDb())
        return current;
    const auto core = DynamicServiceManager::getService<IModelCoreServices>();
    return core ? core->activeDatabase() : nullptr;
}

} // namespace

BridgeGradingProviderImpl::BridgeGradingProviderImpl() : m_terrain(bridgeGradingModel()) {}

BridgeGradingProviderImpl::~BridgeGradingProviderImpl() = default;

bool BridgeGradingProviderImpl::removeTerrainOperations(const ObjectInfo& owner, const std::wstring& name)
{
    // An empty name passes 0 instead of 1 beside it; the box stays default and the type open, so
    // owner and name are what the caller narrows by.
    const TerrainAPI::OperationFilter filter(owner, name.empty() ? 0 : 1, name, BBox2d(), TerrainOperationType_Any);
    return m_terrain.removeOperations(filter);
}

std::wstring BridgeGradingProviderImpl::addGrading(const ObjectInfo& owner, const std::shared_ptr<GeometryBuffer>& geometry,
                                                   const Dom& description, const std::wstring& text1,
                                                   const std::wstring& text2, const std::wstring& text3)
{
    GradingData data;
    data.from(description);
    // Must come before the dereference below. A null geometry or a description that fails either
    // check files nothing.
    if (!geometry || !data.isValid() || !data.isValidGradingLimit())
        return std::wstring();
    const Grading grading(*geometry, data.gradingComponent());
    return m_terrain.addOperation(owner, grading, text1, text2, text3, -1);
}

std::wstring BridgeGradingProviderImpl::addCutOut(const ObjectInfo& owner, const std::shared_ptr<GeometryBuffer>& geometry,
                                                  const std::wstring& text)
{
    if (!geometry)
        return std::wstring();
    return m_terrain.addOperation(owner, CutOut(*geometry), text, std::wstring(), std::wstring(), -1);
}

} // namespace kvon::ModelCore::BridgeModel::Private
