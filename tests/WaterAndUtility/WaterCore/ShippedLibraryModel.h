#pragma once

// A sample model whose content library reads through to the shipped local
// library, bound to the rainfall manager; the previous top library returns
// when it goes.

#include <WaterAndUtility/WaterCore/Rainfall/RainfallManager.h>

#include "common/SampleModelDir.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>

#include <QString>

#include <memory>

namespace water_test {

class ShippedLibraryModel {
public:
    ShippedLibraryModel() : m_previousTop(ContentManagement::ContentManager::Instance().top()) {}
    ~ShippedLibraryModel() { ContentManagement::ContentManager::Instance().setTop(m_previousTop); }

    // False, with the reason, when the model cannot be made or bound.
    bool open(QString& error)
    {
        if (!sample.created) {
            error = sample.error;
            return false;
        }
        model = m_models.openCityModel(sample.dbPath, m_journal);
        if (!model) {
            error = QStringLiteral("the sample model does not open");
            return false;
        }
        ContentManagement::ContentManager::Instance().setTop(std::make_shared<ContentManagement::ContentLibrary>(
            QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY).toStdWString(), std::wstring(), nullptr));
        return kvon::RainfallManager::Instance().init(model.get());
    }

    oriv::test::SampleModelDir sample;
    std::shared_ptr<kvon::api::CoreModel> model;

private:
    kvon::api::CoreModelManager m_models;
    kvon::DatabaseUpgradeJournal m_journal;
    std::shared_ptr<ContentManagement::ContentLibrary> m_previousTop;
};

} // namespace water_test
