#include "BuiltinPreviewFeatures.h"

#include "PreviewFeature.h"
#include "PreviewFeatureManager.h"

#include <Framework/KvonApplication.h>

#include <QCoreApplication>

namespace kvon {

BuiltinPreviewFeatures::BuiltinPreviewFeatures(KvonApplication* application) : m_application(application) {}

bool BuiltinPreviewFeatures::registerPreviewFeatures()
{
    PreviewFeatureManager* manager = PreviewFeatureManager::Get();
    if (!manager)
        return false;
    auto landAreas = std::make_shared<PreviewFeature>(
        "LandAreas",
        QCoreApplication::translate("kvon::BuiltinPreviewFeatures", "Land Areas & Grading Behaviors").toStdString(),
        ":/Pictures/LandAreasPreview.png",
        QCoreApplication::translate(
            "kvon::BuiltinPreviewFeatures",
            "<p>Land Areas are a new asset type providing a focused set of terrain shaping tools and constructed to "
            "fully leverage grading behaviors.</p><p>Grading behaviors are reusable collections of grading methods, "
            "settings, and materials. They provide streamlined and expanded grading methods and data entry formats. "
            "The application of grading materials is more intuitive and powerful with grading behaviors.</p>")
            .toStdString());
    if (!manager->registerPreviewFeature(landAreas))
        return false;
    // A document opened before the switch changed was read with the old
    // value: close it, so the next one is opened with the new one.
    KvonApplication* application = m_application;
    landAreas->enabled().bindChanged(this, [application](const PreviewFeature::Property*, const Dom&) {
        if (application)
            application->CloseDocument();
    });
    m_features.push_back(landAreas);
    return true;
}

BuiltinPreviewFeatures::~BuiltinPreviewFeatures()
{
    for (const std::weak_ptr<PreviewFeature>& weak : m_features) {
        if (const std::shared_ptr<PreviewFeature> feature = weak.lock())
            feature->enabled().unbind(this);
    }
}

} // namespace kvon
