#pragma once

// The property lists that property panels show for selected water assets.
// Several assets show a value once where they agree and the differing marker
// (an empty array) where they do not; a change from the panel is written to
// every asset. The writes are left pending in the model: the panel's owner
// closes them into one undo step.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <signals.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvon {

namespace ModelCore {
class IFeature;
}

class WaterAssetViewModelAbstract : public Platform::Properties::PropertyList {
public:
    WaterAssetViewModelAbstract(int64_t context, std::vector<ClassFeatureID> ids);
    ~WaterAssetViewModelAbstract() override;

    const std::vector<ClassFeatureID>& ids() const { return m_ids; }
    int64_t context() const { return m_context; }

    virtual void refresh();

    bool addPropertyValue(const std::string& name, const Dom& value);
    bool setMaxPropertyValue(const std::string& name, const Dom& value);
    BBox2d getBBox() const;

    // Raised once per change that at least one asset stored; true when the
    // panel should refresh the view model.
    signals::signal<void(bool)> assetsChanged;

protected:
    virtual void getPropertiesFromAsset(ModelCore::IFeature* feature) = 0;
    virtual bool setPropertyToAsset(ModelCore::IFeature* feature, const std::string& name, const Dom& value,
                                    bool& needsRefresh) = 0;
    virtual bool onPropertyChanged(const std::string& name, const Dom& value);

    void bindAllPropertyChanged();
    // Empties the values that refresh reads from the assets; the fixed ones
    // (see markFixed) keep theirs.
    void clearPropertiesValue();
    // A property whose value is set at construction and never read back.
    void markFixed(const std::string& name) { m_fixed.insert(name); }

    std::shared_ptr<ModelCore::IFeature> feature(const ClassFeatureID& id) const;

    bool m_refreshing = false;
    // Set by a write that stored the row itself (the general columns).
    bool m_wroteRow = false;

private:
    int64_t m_context;
    std::vector<ClassFeatureID> m_ids;
    std::set<std::string> m_fixed;
};

class WaterAssetViewModelBase : public WaterAssetViewModelAbstract {
public:
    static const char* const AssetType;
    static const char* const Count;
    static const char* const Name;
    static const char* const Id;
    static const char* const CreationDate;
    static const char* const TerminationDate;
    static const char* const DataSource;
    static const char* const Tooltip;
    static const char* const UniqueIdentifier;
    static const char* const Tag;
    static const char* const UserData;
    static const char* const Link;
    static const char* const Description;
    static const char* const ExternalId;

    WaterAssetViewModelBase(int64_t context, std::vector<ClassFeatureID> ids, std::string assetType);

    const std::string& assetType() const { return m_assetType; }

protected:
    static std::string GetName(const std::string& assetType, const ModelCore::IFeature* feature);
    // A finite number typed in a panel, as a number or a text.
    static bool ReadNumber(const Dom& value, double& number);

    void getPropertiesFromAsset(ModelCore::IFeature* feature) override;
    bool setPropertyToAsset(ModelCore::IFeature* feature, const std::string& name, const Dom& value,
                            bool& needsRefresh) override;

private:
    std::string m_assetType;
};

class WaterAssetViewModelSingle : public WaterAssetViewModelBase {
public:
    WaterAssetViewModelSingle(int64_t context, const ClassFeatureID& id, std::string assetType);

    const ClassFeatureID& id() const { return m_id; }
    void refresh() override;

protected:
    std::string getName() const;
    bool onPropertyChanged(const std::string& name, const Dom& value) override;

private:
    std::shared_ptr<ModelCore::IFeature> m_feature;
    ClassFeatureID m_id;
};

// The properties that every merged list has, each with the common value or
// the differing marker. Shares the Property objects of the first list.
class MergingPropertyList {
public:
    MergingPropertyList() = default;
    virtual ~MergingPropertyList() = default;

    std::shared_ptr<Platform::Properties::Property> getProperty(const std::string& name) const;
    const std::map<std::string, std::shared_ptr<Platform::Properties::Property>>& properties() const
    {
        return m_properties;
    }
    void merge(const Platform::Properties::PropertyList& list);
    void clear();

protected:
    void addProperty(const std::shared_ptr<Platform::Properties::Property>& property);

private:
    bool m_merged = false;
    std::map<std::string, std::shared_ptr<Platform::Properties::Property>> m_properties;
};

} // namespace kvon
