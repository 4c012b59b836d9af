#pragma once

// The description of one property panel before it is shown: the tag of the
// shared panel that shows it and its rows in order.

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class IViewModelHelper;
class PropertyLayoutDescriptor;
class RowConfig;
class SharedPanel;
class StackClient;

class PanelLayoutTemplate : public std::enable_shared_from_this<PanelLayoutTemplate> {
public:
    using DescriptorPtr = std::shared_ptr<PropertyLayoutDescriptor>;
    using Descriptors = std::vector<DescriptorPtr>;

    explicit PanelLayoutTemplate(const std::string& panelTag);
    // The tag of a built-in shared panel (StackFeature::SharedPanelId).
    explicit PanelLayoutTemplate(int sharedPanelId);
    // Copies every descriptor; the row configurations stay shared.
    PanelLayoutTemplate(const PanelLayoutTemplate& other);
    PanelLayoutTemplate& operator=(const PanelLayoutTemplate& other);
    virtual ~PanelLayoutTemplate();

    PropertyLayoutDescriptor& add(const std::shared_ptr<const RowConfig>& rowConfig);
    PropertyLayoutDescriptor& add(const DescriptorPtr& descriptor);
    // Before the row at `index`; at the end when the index is past the rows.
    PropertyLayoutDescriptor& insert(const std::shared_ptr<const RowConfig>& rowConfig, unsigned index);
    // Before the row at `index`; at the end when the index is the last row's
    // or past it.
    PropertyLayoutDescriptor& insert(const DescriptorPtr& descriptor, unsigned index);

    DescriptorPtr getProperty(const std::string& name) const;
    void removeProperty(const DescriptorPtr& descriptor);
    void removeProperties(const std::vector<std::string>& names);
    void removeProperties(const Descriptors& descriptors);
    void clearProperties();
    // The rows the user added (configurable), in row order.
    Descriptors customProperties() const;

    void setConfigurable(bool configurable);
    void setDynamic(bool dynamic);
    void setHideable(bool hideable);

    const std::string& panelTag() const { return m_panelTag; }
    const Descriptors& properties() const { return m_properties; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    std::shared_ptr<SharedPanel> sharedPanel() const;
    // Binds the rows to the view model and hands them to the shared panel.
    virtual bool show(StackClient& client, IViewModelHelper& helper);

private:
    std::string m_panelTag;
    Descriptors m_properties;
    bool m_enabled = true;
};

// Makes the template of one built-in shared panel in code.
class PanelLayoutTemplateCreator {
public:
    virtual ~PanelLayoutTemplateCreator() = default;
    virtual std::shared_ptr<PanelLayoutTemplate> createLayoutTemplate() = 0;

protected:
    PanelLayoutTemplateCreator() = default;
};

// Creators by shared panel id; the first registration of an id wins.
class PanelLayoutTemplateCreatorFactory {
public:
    static PanelLayoutTemplateCreatorFactory& Instance();
    virtual ~PanelLayoutTemplateCreatorFactory();

    bool registerPanelLayoutTemplateCreator(int sharedPanelId, std::shared_ptr<PanelLayoutTemplateCreator> creator);
    std::shared_ptr<PanelLayoutTemplateCreator> getPanelLayoutTemplateCreator(int sharedPanelId) const;

private:
    PanelLayoutTemplateCreatorFactory();
    struct Data;
    std::unique_ptr<Data> m_data;
};

} // namespace kvon
