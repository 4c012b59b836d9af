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
    m_flyout.reset();
    m_control = control;
    if (!control)
        return;
    m_flyout = std::make_unique<uiplatform::controls::StylePickerFlyout>(
        control, QString::fromStdString(previewListStyleSheet()).toStdWString(),
        QString::fromStdString(dropDownStyleSheet()).toStdWString(), resetAllowed());
    m_flyout->buttonText()->setValue(Dom(moreButtonText()));
    m_flyout->buttonTooltip()->setValue(Dom(moreButtonTooltip()));
    m_flyout->noImageTooltip()->setValue(Dom(clearImageTooltip()));
    control->setNoImageTitle(noneImageTitle());
    control->setNoImageTooltip(noneImageTooltip());
    control->setVariousValuesImageTitle(variousValuesImageTitle());
    control->setVariousValuesImageTooltip(variousValuesImageTooltip());
}

void StylePreviewCallbacksBase::setNewStyle(const std::string& value)
{
    if (m_flyout)
        m_flyout->updateSelectedItem(value);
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
    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return Dom();
    Dom result = Dom::Array();
    int count = 0;
    for (const QVariant& entry : app->GetMRUList(mruListName())) {
        if (count++ >= m_maxMRUEntries)
            break;
        result.append(Dom(entry.toString().toStdString()));
    }
    return result.size() ? result : Dom();
}

} // namespace kvon
