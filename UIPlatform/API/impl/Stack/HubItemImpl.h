#pragma once

// Qt side of the hub items. Each Impl hosts one item widget, created under
// the application's top-level window until the hub lays it out. Icons come
// from the item's style sheet: the image name "tmpIconName" there stands
// for the item's current icon name.

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <signals.h>

#include <QColor>

#include <memory>
#include <string>

class QLabel;

namespace kvon {
class HubButtonItemQWidget;
}

namespace kvon::uiplatform::stack {

class HubItemImpl : public kvon::QtHostWidgetImpl {
public:
    HubItemImpl(std::unique_ptr<QWidget> widget, const std::wstring& styleSheetFileName, const std::string& name);
    ~HubItemImpl() override;

    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isChecked() const = 0;
    virtual void setChecked(bool checked) = 0;
    virtual bool isCheckable() const = 0;
    virtual void setCheckable(bool checkable) = 0;

    signals::signal<void()> mouseEntered;
    signals::signal<void()> mouseLeft;
    signals::signal<void()> clicked;
    signals::signal<void(bool)> toggled;
};

// The floating symbol over a primary item: a label styled through
// "tmpIconName" like the item icons.
class LabelSymbolImpl : public kvon::QtHostWidgetImpl {
public:
    LabelSymbolImpl(const std::wstring& styleSheetFileName, const std::string& name, bool visible);
    ~LabelSymbolImpl() override;

    void setIcon(const std::string& icon);
    const std::string& getIcon() const { return m_icon; }
    void setGeometry(int x, int y, int width, int height);
    void applyStyle() override;

private:
    std::string m_icon;
};

class HubButtonItemImpl : public HubItemImpl {
public:
    HubButtonItemImpl(std::unique_ptr<HubButtonItemQWidget> button, const std::wstring& styleSheetFileName,
                      const std::string& name);
    ~HubButtonItemImpl() override;

    bool isEnabled() const override;
    void setEnabled(bool enabled) override;
    bool isChecked() const override;
    void setChecked(bool checked) override;
    bool isCheckable() const override;
    void setCheckable(bool checkable) override;

    const std::shared_ptr<LabelSymbolImpl>& getLabelSymbol() const { return m_labelSymbol; }
    void setLabelSymbol(std::shared_ptr<LabelSymbolImpl> symbol) { m_labelSymbol = std::move(symbol); }

protected:
    HubButtonItemQWidget* button() const;

private:
    std::shared_ptr<LabelSymbolImpl> m_labelSymbol;
};

class IconPrimaryHubItemImpl : public HubButtonItemImpl {
public:
    IconPrimaryHubItemImpl(const std::wstring& styleSheetFileName, const std::string& name);
    ~IconPrimaryHubItemImpl() override;

    void setIcon(const std::string& icon);
    const std::string& getIcon() const { return m_icon; }
    void setBackgroundColor(const QColor& color);
    void applyStyle() override;

private:
    std::string m_icon;
};

class IconSecondaryHubItemImpl : public HubButtonItemImpl {
public:
    IconSecondaryHubItemImpl(const std::wstring& styleSheetFileName, const std::string& name);
    ~IconSecondaryHubItemImpl() override;

    void setIcon(const std::string& icon);
    const std::string& getIcon() const { return m_icon; }
    void applyStyle() override;

private:
    std::string m_icon;
};

// A thin vertical line; it is always enabled, never checked or checkable.
class DelimiterHubItemImpl : public HubItemImpl {
public:
    explicit DelimiterHubItemImpl(const std::string& name);
    ~DelimiterHubItemImpl() override;

    bool isEnabled() const override { return true; }
    void setEnabled(bool) override {}
    bool isChecked() const override { return false; }
    void setChecked(bool) override {}
    bool isCheckable() const override { return false; }
    void setCheckable(bool) override {}
};

// Applies the Impl's style sheets with "tmpIconName" mapped to `icon` and
// every other image name to the empty string.
void HubItemApplyIconStyle(kvon::WidgetImpl& impl, const std::string& icon);

} // namespace kvon::uiplatform::stack
