/*
 * Lets the user pick a road's manual style in the document's style chooser and writes the choice
 * back to the row's property.
 */
#include "RoadStyleLinkImageCallbacks.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Oriv_Platform/Properties/Property.h>

#include <QString>

namespace kvon {

RoadStyleLinkImageCallbacks::~RoadStyleLinkImageCallbacks() = default;

void RoadStyleLinkImageCallbacks::openPicker(const std::shared_ptr<Platform::Properties::Property>& value)
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    if (!value || !doc)
        return;
    // A property that holds no text opens the chooser with an empty current style.
    const QString current =
        QString::fromStdString(value->getValue().isString() ? value->getValue().asString() : std::string());
    const QString chosen = doc->GetStylesWrapper().chooseStyle(
        ClassType_Road, QString::fromStdWString(CityFeature::_ManualStyle()), current, app->ActiveDocumentView());
    // An empty result means no style was chosen, and the property keeps its value.
    if (!chosen.isEmpty())
        value->setValue(Dom(chosen.toUtf8().toStdString()));
}

} // namespace kvon
