/*
 * Fills the picker with the design vehicles of the selected intersection. The list is rebuilt only
 * when its key changes or it is still empty; if no intersection settings can be reached, the
 * earlier entries stay.
 */
#include "DesignVehiclePickerCallback.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IIntersectionModel.h>
#include <Oriv_Platform/Files/File.h>

#include <QFileInfo>
#include <QString>

namespace kvon::Stack::Intersection {

DesignVehiclePickerCallback::DesignVehiclePickerCallback() = default;

DesignVehiclePickerCallback::~DesignVehiclePickerCallback() = default;

void DesignVehiclePickerCallback::populateImages()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    // Starts out invalid; the id's validity, not the result of the call, decides below.
    ClassFeatureID id(-1, -1);
    if (document)
        document->GetSingleSelectedFeature(id); // its result says whether nothing is selected
    if (!document || !id.isValid())
        return;
    const auto model = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IIntersectionModel>(
        document->sessionHandler(), id);
    ModelCore::IIntersectionModel::Settings* settings = model ? model->settings() : nullptr;
    if (!settings)
        return;
    // The key stands for the list's content, so an unchanged key saves resolving every picture
    // again. An empty list is read anew each time.
    const std::wstring key = settings->designVehicleListKey();
    if (key == m_vehicleListKey && !m_entries.empty())
        return;
    m_vehicleListKey = key;
    m_entries.clear();
    for (const ModelCore::IntersectionDesignVehicle& vehicle : settings->designVehicles()) {
        // The model names a picture, never a path.
        const QString picture = QFileInfo(QString::fromStdWString(vehicle.imageFile)).fileName();
        // Only the file name is kept: "a/b/truck.png" becomes "truck.png" and is looked up as
        // "DesignVehicle/truck.png".
        const std::wstring path = searchPath().resolve(File::ConcatPaths(L"DesignVehicle/", picture.toStdWString()));
        m_entries.emplace_back(QString::fromStdWString(vehicle.name).toStdString(),
                               QString::fromStdWString(path).toStdString());
    }
}

} // namespace kvon::Stack::Intersection
