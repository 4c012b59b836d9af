/*
 * Answers for a selection of several roads in place of a single road's view model. hasData
 * examines the current selection and, when it qualifies, stores its size for numberOfFeatures, so
 * it has to run before that number is read. getProperty gives out rows without values that share
 * one flag, false from construction, which keeps them read-only.
 */
#include "MultipleRoadViewModelHelper.h"

#include <Framework/KvonDocument.h>
#include <Framework/SharedPanels/SelectionSetHelper.h>

#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Properties/Property.h>
#include <UIPlatform/API/LayoutManagement/SimpleViewModelProperty.h>

#include <QCoreApplication>

namespace kvon {

using Platform::Properties::Property;

MultipleRoadViewModelHelper::MultipleRoadViewModelHelper(KvonDocument* document) : m_document(document)
{
    m_editable = std::make_shared<Property>(nullptr, "editable", Dom(false));
    m_stackTitle = std::make_shared<Property>(
        nullptr, "stackTitle",
        Dom(QCoreApplication::translate("kvon::MultipleRoadViewModelHelper", "Roads").toUtf8().toStdString()));
}

MultipleRoadViewModelHelper::~MultipleRoadViewModelHelper()
{
    releaseConnections();
}

std::shared_ptr<IViewModelProperty> MultipleRoadViewModelHelper::getProperty(const std::string& name,
                                                                             const std::string&)
{
    // The name is not checked: a row gets a new, valueless property whatever it asks for, so
    // panels made for a single road find a property under each name.
    return std::make_shared<SimpleViewModelProperty>(std::make_shared<Property>(nullptr, name), m_editable);
}

bool MultipleRoadViewModelHelper::hasData() const
{
    const auto selection = SelectionSetHelper::CurrentInstance();
    const auto names = selection ? selection->getAvailableClassNames() : std::vector<std::string>();
    // The selection must offer exactly one class, the constrained definitions. A definition
    // selected together with some other class is refused here, before IDs are fetched.
    if (names.size() != 1 || names.front() != QString::fromStdWString(ConstrainedDefinition::DbTableName()).toStdString())
        return false;
    std::vector<ClassFeatureID> ids;
    if (!m_document || !m_document->GetSelectedFeatures(ids) || ids.size() < 2)
        return false;
    auto* cache = ModelCore::CacheManager::Instance();
    // One feature that does not resolve to a component road refuses the whole selection; with no
    // cache the first ID already does so.
    for (const ClassFeatureID& id : ids) {
        const auto road = cache ? cache->getFeatureAs<ModelCore::IRoadModel>(m_document->sessionHandler(), id) : nullptr;
        if (!road || !road->isComponentRoad()) {
            KVON_LOG(Log::Debug, QStringLiteral("Not a component road. Class Id: %1 Feature Id: %2")
                                     .arg(id.classID)
                                     .arg(id.featureID));
            return false;
        }
    }
    // Written only once every ID has passed, so a refused selection does not change the count.
    m_featureCount = ids.size();
    return true;
}

} // namespace kvon
