#include "PresentatonPropertyAnnotation.h"

#include "BoundPropertyData.h"

#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/ICanvas.h>

#include <cmath>

namespace kvon {

PresentatonPropertyAnnotation::PresentatonPropertyAnnotation(NavToolBase* tool, int x, int y, bool usePath_,
                                                             bool alignTopLeft_)
    : PresentatonPropertyUIComponent(tool, x, y, alignTopLeft_, true)
    , usePath(usePath_)
{
}

PresentatonPropertyAnnotation::~PresentatonPropertyAnnotation()
{
    if (AnnoAPI* annotations = canvas ? canvas->getAnnoAPI() : nullptr)
        annotations->removeAnno(annoId);
}

void PresentatonPropertyAnnotation::initialize(const PropertyList& properties)
{
    PresentatonPropertyUIComponent::initialize(properties);
    setAnnotation();
}

void PresentatonPropertyAnnotation::setAnnotation()
{
    AnnoAPI* annotations = canvas ? canvas->getAnnoAPI() : nullptr;
    if (!annotations)
        return;
    annotations->removeAnno(annoId);
    if (!getVisibility())
        return;
    const std::wstring text = getAppendedText().toStdWString();
    const auto first = boundProperties.find(0);
    const BoundPropertyData* record = first != boundProperties.end() ? first->second.get() : nullptr;
    AnnoConfig config;
    config.style = record && AnnoConfig::IsValidAnnoStyle(record->options.annoStyle) ? record->options.annoStyle : 0;
    std::vector<Vec3d> path;
    if (usePath && getWorldLocationPath(path)) {
        double offset = 0.0;
        bool flag = false;
        if (!boundProperties.empty()) {
            const BoundPropertyData& front = *boundProperties.begin()->second;
            flag = front.options.shortPathAnnoFlag;
            if (std::abs(front.featureOffset) > 0.0001) {
                offset = front.featureOffset;
                if (std::abs(front.options.annoOffset) > 0.001)
                    offset = front.featureOffset > 0.0001 ? std::abs(front.options.annoOffset)
                                                          : -std::abs(front.options.annoOffset);
            }
        }
        config.alignmentMode = 2;
        config.scalar = double(float(offset));
        annoId = annotations->addAnno(config, path, path.size() <= 2 ? flag : false);
    } else {
        config.alignmentMode = 1;
        annoId = annotations->addAnno(config, getWorldLocation());
    }
    annotations->updateContent(annoId, text);
}

void PresentatonPropertyAnnotation::doOnPropValueChanged(BoundPropertyData*)
{
    AnnoAPI* annotations = canvas ? canvas->getAnnoAPI() : nullptr;
    if (!annotations || !getVisibility())
        return;
    annotations->updateContent(annoId, getAppendedText().toStdWString());
    std::vector<Vec3d> path;
    if (usePath && getWorldLocationPath(path))
        annotations->updatePosition(annoId, path);
    else
        annotations->updatePosition(annoId, getWorldLocation());
}

void PresentatonPropertyAnnotation::doOnPropDeleted(BoundPropertyData*)
{
    setAnnotation();
}

void PresentatonPropertyAnnotation::doOnPropLocationChanged(const BoundPropertyData*)
{
    setAnnotation();
}

void PresentatonPropertyAnnotation::doOnPropVisibilityChanged(BoundPropertyData*)
{
    setAnnotation();
}

} // namespace kvon
