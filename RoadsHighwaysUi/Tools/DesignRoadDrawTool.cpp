#include "DesignRoadDrawTool.h"

#include <Oriv_Platform/Log.h>

namespace kvon {

DesignRoadDrawTool::DesignRoadDrawTool(std::shared_ptr<DrawToolSettings> settings, QObject* parent)
    : RoadDrawToolBase(std::move(settings), parent)
{
}

DesignRoadDrawTool::~DesignRoadDrawTool() = default;

void DesignRoadDrawTool::setUseElementBasedLayout(bool)
{
    KVON_LOG(Log::Warning, "Design road only supports PI based layout");
}

void DesignRoadDrawTool::setup()
{
    RoadDrawToolBase::setup();
    const std::wstring style = DrawStyle();
    if (!style.empty())
        setFeaturizerOverrideStyle(style);
}

void DesignRoadDrawTool::SetDrawStyle(const wchar_t* style)
{
    if (!isDrawStyleEditable() || !style || !*style || DrawStyle() == style)
        return;
    RoadDrawToolBase::SetDrawStyle(style);
    setFeaturizerOverrideStyle(style);
}

} // namespace kvon
