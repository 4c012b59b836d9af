/*
 * Collects the problems a style reports about itself and joins them into one message, each
 * function building on the one before.
 */
#include "StyleReadiness.h"

#include <Framework/KvonModel.h>
#include <Styles/FolderManager.h>
#include <Styles/Style.h>
#include <Styles/StyleManager.h>

#include <Oriv_Data/Database.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>

#include <QCoreApplication>
#include <QStringList>

namespace kvon {

std::vector<std::wstring> StyleReadinessProblems(const KvonModel* model, const std::wstring& styleId)
{
    const MarrowUIWrapper* wrapper = model ? model->GetStyleUIWrapper() : nullptr;
    const StyleManager* manager = wrapper ? wrapper->getStyleManager() : nullptr;
    // No style manager gives an empty list, which StyleRefusal treats like a style that passed.
    if (!manager)
        return {};
    return StyleReadinessProblems(*manager, model->Db() ? model->Db()->FilesPath() : std::wstring(), styleId);
}

std::vector<std::wstring> StyleReadinessProblems(const StyleManager& manager, const std::wstring& modelFiles,
                                                 const std::wstring& styleId)
{
    std::vector<std::wstring> problems;
    const Style* style = manager.getStyle(styleId, StyleType(0), false);
    if (!style)
        return problems;
    // Resources are found as drawing finds them: the model's own first,
    // then the content libraries' shared assets.
    const FolderManager folders(modelFiles, modelFiles.empty() ? std::wstring() : modelFiles + L"content/Resources/",
                                std::wstring());
    style->readyToUse(&manager.styleCache(), &folders.resourcesPathResolver(), [&problems](const wchar_t* text) {
        // A null text still adds an entry, so the problem is not lost.
        problems.emplace_back(text ? text : L"");
        return true;
    });
    return problems;
}

QString StyleRefusal(const KvonModel* model, const QString& styleId)
{
    QStringList problems;
    for (const std::wstring& problem : StyleReadinessProblems(model, styleId.toStdWString()))
        problems << QString::fromStdWString(problem);
    if (problems.isEmpty())
        return QString();
    // Both arguments are replaced in one step, so a "%2" inside a style identifier stays as it is.
    return QCoreApplication::translate("kvon::StyleReadiness", "The style %1 cannot be applied:\n%2")
        .arg(styleId, problems.join(QLatin1Char('\n')));
}

} // namespace kvon
