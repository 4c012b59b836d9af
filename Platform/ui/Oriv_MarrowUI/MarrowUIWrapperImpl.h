#pragma once

// The style wrapper of one open model. Styles are the "*.PraxItem" items
// under CONTENT_STYLES_PATH of the model's files folder (the id is the path
// below that folder without the extension); rules are the "*.json" files of
// "styles/Rules/" in the files folder.
//
// Main thread only.

#include <Oriv_MarrowUI/MarrowUIWrapper.h>

namespace kvon {

namespace api {
class CoreModel;
}

class MarrowUIWrapperImpl : public MarrowUIWrapper {
public:
    // The model is not owned and must outlive the wrapper (the model owns it).
    explicit MarrowUIWrapperImpl(api::CoreModel* model);
    ~MarrowUIWrapperImpl() override;

    void refreshStyles() override;
    void updateRuleExplorer() override;
    void regenFeaturesForChangedStyles(const std::set<std::wstring>& styleIds) override;

    std::vector<std::wstring> styleIds() const override;
    std::vector<std::wstring> ruleNames() const override;
    // The picture "<id>.png" beside the style's item, when there is one;
    // no previews are rendered here, so the flags change nothing.
    QPixmap getPreview(const QString& styleId, bool generate, bool force) override;
    // "Rules.json" of the rules folder.
    std::wstring styleRulesFile() const override;

private:
    std::wstring stylesFolder() const;
    std::wstring rulesFolder() const;

    api::CoreModel* m_model;
    std::set<std::wstring> m_styleIds;
    std::vector<std::wstring> m_ruleNames;
};

} // namespace kvon
