#pragma once

// Drainage pipes of a road stretch: per shape and size, the pipe length in
// each depth range, a pipe's depth at each end measured from the rim of the
// inlet or manhole there down to its invert. A pipe end without such a
// structure (an outfall pipe's) puts the pipe's length under "Unknown depth".

#include <WaterAndUtility/WaterCore/Quantities/QuantitiesData.h>
#include <WaterAndUtility/WaterCore/Quantities/QuantitiesDataMacroDefs.h>

namespace kvon {

class StyleManager;

namespace ModelCore::ModelWater {
class IDrainagePipelineModelInfo;
}

// The depth-range column of what could not be put into a range.
extern const char* const UnknownDepthTitle; // "Unknown depth"

class DrainagePipesQuantities : public QuantitiesData {
public:
    static std::shared_ptr<DrainagePipesQuantities> CreateInstance();
    // The shape items' names: "Circular", ... ; "Undefined" for others.
    static std::wstring ShapeText(int pipelineType);

    std::string getType() const override { return "Drainage Pipes"; }
    // False without a database or separators.
    bool Query(Database* db, const std::vector<ClassFeatureID>& ids) override;
    virtual void setLengthDom(const Dom& length) { m_length = length; }
    virtual Dom getLengthDom() const { return m_length; }
    void setDepthRangeSeparators(const std::vector<double>& separators) { m_separators = separators; }
    void setStyleMgr(StyleManager* styles) { m_styleMgr = styles; }

    static const char* const DrainagePipeTitle;
    static MetaData MetaList;
    static LengthDomPropMeta<DrainagePipesQuantities> METADOMLength;

protected:
    explicit DrainagePipesQuantities(const std::wstring& name);
    // Both depths of the pipe's ends below the rims of the structures there;
    // false when one end has none.
    bool getPipelineDepth(Database* db, const ModelCore::ModelWater::IDrainagePipelineModelInfo& pipe,
                          double& startDepth, double& endDepth) const;
    void addPipe(int type, const std::wstring& label, double length, bool depthKnown, double startDepth,
                 double endDepth);
    void onPipeAdded(const std::map<std::string, double>& shares);
    std::string getPropValueDisplayString(const std::string& key) const override;
    const MetaData& getMetaData() const override { return MetaList; }
    QuantitiesData* createInstance(const std::wstring& name) const override
    {
        return new DrainagePipesQuantities(name);
    }

private:
    Dom m_length;
    StyleManager* m_styleMgr = nullptr;
    std::vector<double> m_separators;
};

} // namespace kvon
