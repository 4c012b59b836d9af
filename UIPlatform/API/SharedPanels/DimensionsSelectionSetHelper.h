#pragma once

// Turns the dimensions view model of a parametric part into property panels
// of the stack: one panel per group that has dimensions, one row per
// dimension. The panels live until clearDimensionsPanels or destruction.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class DimensionsViewModelBase;
class IDimensionsCatalogTranslator;
class IViewModelHelper;
class PanelLayoutTemplate;
class PanelLayoutTemplatesCollection;

class DimensionsSelectionSetHelper {
public:
    // None of the arguments is owned; the view model and translator may be null.
    DimensionsSelectionSetHelper(IViewModelHelper& viewModelHelper, DimensionsViewModelBase* dimensions,
                                 IDimensionsCatalogTranslator* translator, PanelLayoutTemplatesCollection* panels);
    DimensionsSelectionSetHelper(const DimensionsSelectionSetHelper& other);
    DimensionsSelectionSetHelper& operator=(const DimensionsSelectionSetHelper&) = delete;
    virtual ~DimensionsSelectionSetHelper();

    void prepareDimensionsPanels();
    void clearDimensionsPanels();
    const std::vector<std::shared_ptr<PanelLayoutTemplate>>& createdPanels() const { return m_createdPanels; }

protected:
    virtual void prepareDimensionsEnumTranslations();
    virtual void setDimensionsDisplayList(const std::string& enumPropertyName,
                                          const std::map<int64_t, std::string>& displayList);

private:
    std::string translate(const std::string& text) const;

    IViewModelHelper& m_viewModelHelper;
    DimensionsViewModelBase* m_dimensions;
    IDimensionsCatalogTranslator* m_translator;
    PanelLayoutTemplatesCollection* m_panels;
    std::vector<std::shared_ptr<PanelLayoutTemplate>> m_createdPanels;
};

} // namespace kvon
