#pragma once

// The feature-style user interface of one model, as the framework drives it:
// the styles and rules the model carries, kept in step with its files.

#include <QPixmap>
#include <QString>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvon {

class StyleManager;

class MarrowUIWrapper {
public:
    virtual ~MarrowUIWrapper();

    // Reads the model's styles again (after undo, redo or a proposal switch
    // changed their files).
    virtual void refreshStyles() = 0;
    // Reads the model's style rules again and refreshes the rule explorer.
    virtual void updateRuleExplorer() = 0;
    // Re-reads the listed styles (ids as in styleIds) before the features
    // that use them are generated again.
    virtual void regenFeaturesForChangedStyles(const std::set<std::wstring>& styleIds) = 0;

    // What the last refresh found: style ids, and rule file names.
    virtual std::vector<std::wstring> styleIds() const = 0;
    virtual std::vector<std::wstring> ruleNames() const = 0;

    // The preview picture of a style (id as in styleIds); null when the style
    // has none. The flags choose how a missing preview would be made.
    virtual QPixmap getPreview(const QString& styleId, bool generate, bool force) = 0;

    // Forgets cached styles: the listed ids, or all of them for null.
    using UncacheStyles = std::function<void(const std::set<std::wstring>* styleIds)>;

    // The style manager of the model's styles; null until the application
    // gives one (the styles library lies above this layer). `uncache` is
    // called whenever the wrapper reads styles again from disk, so the
    // manager never serves what undo or a proposal switch replaced.
    StyleManager* getStyleManager() const { return m_styleManager.get(); }
    void setStyleManager(std::shared_ptr<StyleManager> manager, UncacheStyles uncache);

protected:
    void uncacheStyles(const std::set<std::wstring>* styleIds) const;

private:
    std::shared_ptr<StyleManager> m_styleManager;
    UncacheStyles m_uncache;
};

} // namespace kvon
