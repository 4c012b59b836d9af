#pragma once

// The view model of the property stack over the selected features' database
// columns: one class (DbModelHelper) or several (MultiDbModelHelper, the
// pseudo table "__various__" with the columns all of them share). Panels ask
// it for a column's property by name; the stack takes its title ("Road",
// "Various Assets (3)") and the asset name from it. The data comes from the
// current SelectionSetHelper, which must exist while these are used.

#include <UIPlatform/API/LayoutManagement/SimpleViewModelHelper.h>

#include <map>
#include <memory>
#include <string>

namespace kvon {

class DbModelHelper : public SimpleViewModelHelper {
public:
    DbModelHelper();
    ~DbModelHelper() override;

    std::shared_ptr<IViewModelProperty> getProperty(const std::string& name, const std::string& panel) override;
    bool hasData() const override;
    PropertyPtr stackTitle() override { return m_assetType; }
    std::shared_ptr<IViewModelProperty> assetName() override;
    PropertyPtr assetDisplayName() override { return m_assetTag; }
    const char* assetID() const override { return m_currentTable.c_str(); }
    uint64_t numberOfFeatures() override { return m_numberOfFeatures; }

    const std::string& currentTable() const { return m_currentTable; }
    std::string currentBaseTable();
    // Drops the gathered properties: the next getProperty reads them anew.
    void zap();

    static std::string GetDisplayNameForVariousAssets();
    // The rows computed here rather than read from a column: one building
    // pad's cut and fill, in cubic metres.
    static bool IsEarthworkRow(const std::string& name);
    static const char* VariousTable() { return "__various__"; }

protected:
    bool refreshData();
    bool setCurrentTable();

private:
    std::string m_currentTable;
    PropertyPtr m_assetTag;
    PropertyPtr m_assetType;
    std::unique_ptr<std::map<std::string, std::shared_ptr<IViewModelProperty>>> m_properties;
    uint64_t m_numberOfFeatures = 0;
};

} // namespace kvon
