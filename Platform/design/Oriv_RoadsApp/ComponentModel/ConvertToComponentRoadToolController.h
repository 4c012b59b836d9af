#pragma once

// Converts the active design road, drawn with street styles, into a
// component road: each stretch gets the assembly matched to its street
// style, as zones of the road's components, in one undo step. A refusal
// (no road, a component road already, a style without an assembly, an
// assembly that does not read) stores nothing and tells why.

#include "ConvertModel.h"
#include "RoadSubSelectionController.h"

#include <memory>

namespace kvon::ComponentModel {

class ConvertToComponentRoadToolController : public RoadSubSelectionController {
public:
    using RoadSubSelectionController::RoadSubSelectionController;

    // The active road's stretches and styles; null (with its reason as a
    // tip) when there is no design road to convert. The controller keeps
    // watching the model while its holder keeps it.
    std::shared_ptr<ConvertModel> createConvertModel();

    // The street style of the stretch under the hit becomes the selection.
    bool selectStyleAtLocation(const HitInfo* hit);
    bool selectAllStyles();
    // Choosing one assembly for all styles would replace matches made for
    // single styles: the tool asks first.
    bool showOverrideCustomMappingDialog() const;
    void selectedAssemblyStyleChanged(const std::wstring& assembly);
    bool convertToComponentRoad();

    // A road still to be converted keeps no components: it is taken as
    // one only once it does, without the warning of a road that cannot be.
    bool initializeFromActiveRoadModel() override;
    void onExitTool() override;

private:
    // The preview band over the selected style's stretches.
    void drawPreview();

    std::weak_ptr<ConvertModel> m_convert;
};

} // namespace kvon::ComponentModel
