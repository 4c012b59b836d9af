#include "StylePreviewCallbacksBase.h"

#include <Framework/KvonApplication.h>

#include <UIPlatform/API/SharedPanels/VariousValuesHandler.h>
#include <UIPlatform/API/StylePickerFlyout.h>
#include <UIPlatform/API/StylePreviewControl.h>

#include <algorithm>

namespace kvon {

StylePreviewCallbacksBase::StylePreviewCallbacksBase(AssetNameFunction assetName, const std::string& attributeName)
    : m_assetName(std::move(assetName))
    , m_attributeName(attributeName)
{
}

StylePreviewCallbacksBase::~StylePreviewCallbacksBase() = default;

void StylePreviewCallbacksBase::setMaxMRUEntries(int count)
{
    m_maxMRUEntries = std::max(1, count);
}

std::string StylePreviewCallbacksBase::assetName() const
{
    return m_assetName ? m_assetName() : std::string();
}

std::string StylePreviewCallbacksBase::getMruKey() const
{
    return QStringLiteral("Mru.StylePreviewControl.%1.%2")
        .arg(QString::fromStdString(assetName()), QString::fromStdString(attributeName()))
        .toStdString();
}

void StylePreviewCallbacksBase::setOnManagedButtonClicked(std::shared_ptr<StylePreviewControl> control)
{
    // Drop-downs of controls that are gone, and an earlier one of this control.
    m_flyouts.erase(std::remove_if(m_flyouts.begin(), m_flyouts.end(),
                                   [&control](const auto& entry) {
                                       const auto owner = entry.first.lock();
                                       return !owner || owner == control;
                                   }),
                    m_flyouts.end());
    m_control = control;
    if (!control)
        return;
    auto flyout = std::make_unique<uiplatform::controls::StylePickerFlyout>(
        control, QString::fromStdString(previewListStyleSheet()).toStdWString(),
        QString::fromStdString(dropDownStyleSheet()).toStdWString(), resetAllowed());
    flyout->buttonText()->setValue(Dom(moreButtonText()));
    flyout->buttonTooltip()->setValue(Dom(moreButtonTooltip()));
    flyout->noImageTooltip()->setValue(Dom(clearImageTooltip()));
    m_flyouts.emplace_back(control, std::move(flyout));
    control->setNoImageTitle(noneImageTitle());
    control->setNoImageTooltip(noneImageTooltip());
    control->setVariousValuesImageTitle(variousValuesImageTitle());
    control->setVariousValuesImageTooltip(variousValuesImageTooltip());
}

void StylePreviewCallbacksBase::setNewStyle(const std::string& value)
{
    for (const auto& entry : m_flyouts)
        if (entry.first.lock())
            entry.second->updateSelectedItem(value);
}

std::string StylePreviewCallbacksBase::variousValuesImageTitle() const
{
    return VariousValuesHandler::VariousValues();
}

std::string StylePreviewCallbacksBase::variousValuesImageTooltip() const
{
    return VariousValuesHandler::VariousValues();
}

void StylePreviewCallbacksBase::styleChanged(const Dom& value)
{
    KvonApplication* app = KvonApplication::Instance();
    if (!app || !value.isString() || value.asString().empty())
        return;
    app->UpdateMRUList(mruListName(), QString::fromStdString(value.asString()),
                       static_cast<unsigned int>(m_maxMRUEntries), false);
}

Dom StylePreviewCallbacksBase::getMruStyles()
{
    Dom result = Dom::Array();
    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return result;
    int count = 0;
    for (const QVariant& entry : app->GetMRUList(mruListName())) {
        if (count++ >= m_maxMRUEntries)
            break;
        result.append(Dom(entry.toString().toStdString()));
    }
    return result;
}

} // namespace kvon
