#pragma once

// A facade style that fails its own checks (no theme it names, no layouts),
// added to a model's styles for tests of where styles are applied.

#include <Framework/KvonModel.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Styles/Style.h>
#include <Styles/StyleManager.h>

#include <QString>

#include <memory>
#include <string>

namespace oriv::test {

inline const QString& brokenFacadeStyleId()
{
    static const QString id = QStringLiteral("Facade/Test Styles/Broken");
    return id;
}

// False when the model has no style manager or the style is refused.
inline bool addBrokenFacadeStyle(kvon::KvonModel& model)
{
    kvon::MarrowUIWrapper* wrapper = model.GetStyleUIWrapper();
    kvon::StyleManager* manager = wrapper ? wrapper->getStyleManager() : nullptr;
    const std::unique_ptr<kvon::Style> broken = kvon::Style::CreateFromEmbedded(kvon::Dom::FromJson(
        std::string(R"({"styleType":"Facade","theme":"FacadeTheme/Test Styles/Gone","layouts":[]})")));
    return manager && broken && manager->addStyle(brokenFacadeStyleId().toStdWString(), *broken);
}

} // namespace oriv::test
