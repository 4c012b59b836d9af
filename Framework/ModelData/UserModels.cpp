#include "UserModels.h"

#include <Framework/KvonModel.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <QDateTime>
#include <QString>

namespace kvon {

UserModels::UserModels()
    : timestampLastUpdate(NowText())
{
}

UserModels::~UserModels()
{
    // Targets are let go before the derived list's members are gone.
    modelDisconnectRequested.disconnect_all(true);
    resetFinished.disconnect_all(true);
    resetStarted.disconnect_all(true);
    modelsRemoved.disconnect_all(true);
    modelsUpdated.disconnect_all(true);
    modelsAdded.disconnect_all(true);
    modelsChanged.disconnect_all(true);
}

std::wstring UserModels::NowText()
{
    return QDateTime::currentDateTime().toString(Qt::ISODate).toStdWString();
}

std::wstring UserModels::getTimestampLastUpdate() const
{
    return timestampLastUpdate;
}

bool UserModels::resetInProgress() const
{
    return resetInProgressFlag.load();
}

std::shared_ptr<ModelData> UserModels::findData(int groupId, int modelId) const
{
    if (groupId == -1 || modelId == -1)
        return nullptr;
    for (const std::shared_ptr<ModelData>& record : data())
        if (record && record->groupId == groupId && record->modelId == modelId)
            return record;
    return nullptr;
}

std::shared_ptr<ModelData> UserModels::findData(const wchar_t* path) const
{
    const Records records = data();
    const QString wanted =
        QString::fromStdWString(File::NormalizedPathString(path ? std::wstring(path) : std::wstring(), false));
    // Paths compare as the file system does: two names that differ only in
    // case are two models here.
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    const Qt::CaseSensitivity pathCase = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity pathCase = Qt::CaseSensitive;
#endif
    for (const std::shared_ptr<ModelData>& record : records)
        if (record && QString::fromStdWString(record->uri).compare(wanted, pathCase) == 0)
            return record;
    return nullptr;
}

std::shared_ptr<ModelData> UserModels::getModelData(KvonModel* model)
{
    if (!model)
        return nullptr;
    const int modelId = model->getModelId();
    std::shared_ptr<ModelData> record = modelId > 0 ? findData(model->getGroupId(), modelId)
                                                    : findData(model->Uri().toStdWString().c_str());
    if (!record)
        record = createModelData(model);
    return record;
}

std::shared_ptr<ModelData> UserModels::getModelData(const std::wstring& recordId) const
{
    for (const std::shared_ptr<ModelData>& record : data())
        if (record && record->id == recordId)
            return record;
    return nullptr;
}

} // namespace kvon
