#pragma once

// The items of the analysis hub. A HubItem has "visible", "enabled",
// "checked" and "checkable" and re-emits its widget's hover, click and
// toggle (the last two only while enabled). A PrimaryHubItem sits in the
// hub's primary row, owns an ordered list of secondary items shown while it
// is checked, and carries a floating label symbol ("symbol_visible",
// "symbol_tooltip", "symbol_icon"). Items are shared between the client,
// the hub and the primary items' lists.

#include <UIPlatform/API/Widget.h>

#include <signals.h>

#include <QColor>

#include <memory>
#include <string>
#include <vector>

namespace kvon::uiplatform::stack {

class HubItemImpl;
class HubButtonItemImpl;
class IconPrimaryHubItemImpl;
class IconSecondaryHubItemImpl;
class SecondaryHubItem;

class HubItem : public widget::Widget {
public:
    ~HubItem() override;

    std::string getType() const override;
    bool getVisible() const override;

    std::shared_ptr<Property> visible() const { return m_visible; }
    std::shared_ptr<Property> enable() const { return m_enabled; }
    std::shared_ptr<Property> checked() const { return m_checked; }
    std::shared_ptr<Property> checkable() const { return m_checkable; }
    bool getEnable() const;
    bool isChecked() const;
    bool isCheckable() const;
    bool setVisible(bool visible);
    bool setEnable(bool enable);
    bool setChecked(bool checked);
    bool setCheckable(bool checkable);

    signals::signal<void()> mouseEntered;
    signals::signal<void()> mouseLeft;
    signals::signal<void()> clicked;
    signals::signal<void(bool)> toggled;

protected:
    explicit HubItem(std::unique_ptr<HubItemImpl> impl);
    HubItemImpl* getImpl() const;

private:
    std::shared_ptr<Property> m_visible;
    std::shared_ptr<Property> m_enabled;
    std::shared_ptr<Property> m_checked;
    std::shared_ptr<Property> m_checkable;
    signals::connections m_implConnections;
};

class PrimaryHubItem : public HubItem {
public:
    using SecondaryHubItems = std::vector<std::shared_ptr<SecondaryHubItem>>;

    ~PrimaryHubItem() override;

    std::string getType() const override;

    std::shared_ptr<SecondaryHubItem> addSecondaryHubItem(const std::shared_ptr<SecondaryHubItem>& item);
    void removeSecondaryHubItem(const std::shared_ptr<SecondaryHubItem>& item);
    void clearSecondaryHubItems();
    // The live list: the next opening of the secondary row shows what it
    // holds then.
    SecondaryHubItems& getSecondaryHubItems() { return m_secondaryHubItems; }
    int secondaryHubItemsCount() const;

    std::shared_ptr<Property> symbolVisible() const { return m_symbolVisible; }
    std::shared_ptr<Property> symbolTooltip() const { return m_symbolTooltip; }
    std::shared_ptr<Property> symbolIcon() const { return m_symbolIcon; }
    bool getSymbolVisible() const;
    std::string getSymbolTooltip() const;
    std::string getSymbolIcon() const;
    bool setSymbolVisible(bool visible);
    bool setSymbolTooltip(const std::string& tooltip);
    bool setSymbolIcon(const std::string& icon);
    // In the item widget's coordinates.
    void setLabelSymbolGeometry(int x, int y, int width, int height);

    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

protected:
    explicit PrimaryHubItem(std::unique_ptr<HubButtonItemImpl> impl);
    HubButtonItemImpl* getImpl() const;

private:
    void onCheckedChanged(const kvon::Dom& value);

    SecondaryHubItems m_secondaryHubItems;
    std::shared_ptr<Property> m_symbolVisible;
    std::shared_ptr<Property> m_symbolTooltip;
    std::shared_ptr<Property> m_symbolIcon;
    signals::connections m_primaryConnections;
};

class SecondaryHubItem : public HubItem {
public:
    ~SecondaryHubItem() override;

    std::string getType() const override;

    // Read when the primary item becomes checked: auto-checked secondary
    // items are checked with it.
    std::shared_ptr<Property> autoChecked() const { return m_autoChecked; }
    bool isAutoChecked() const;
    bool setAutoChecked(bool autoChecked);

protected:
    explicit SecondaryHubItem(std::unique_ptr<HubItemImpl> impl);
    HubItemImpl* getImpl() const;

private:
    std::shared_ptr<Property> m_autoChecked;
};

class IconHubItem : public PrimaryHubItem {
public:
    explicit IconHubItem(const std::string& name = std::string(), const std::string& icon = std::string());
    ~IconHubItem() override;

    std::string getType() const override;

    std::shared_ptr<Property> icon() const { return m_icon; }
    std::string getIcon() const;
    bool setIcon(const std::string& icon);
    std::shared_ptr<Property> backgroundColor() const { return m_backgroundColor; }
    QColor getBackgroundColor() const;
    // Stored as #AARRGGBB.
    bool setBackgroundColor(const QColor& color);

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    IconPrimaryHubItemImpl* getImpl() const;

private:
    std::shared_ptr<Property> m_icon;
    std::shared_ptr<Property> m_backgroundColor;
};

class IconSecondaryHubItem : public SecondaryHubItem {
public:
    explicit IconSecondaryHubItem(const std::string& name = std::string(), const std::string& icon = std::string());
    ~IconSecondaryHubItem() override;

    std::string getType() const override;

    std::shared_ptr<Property> icon() const { return m_icon; }
    std::string getIcon() const;
    bool setIcon(const std::string& icon);

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    IconSecondaryHubItemImpl* getImpl() const;

private:
    std::shared_ptr<Property> m_icon;
};

class DelimiterSecondaryHubItem : public SecondaryHubItem {
public:
    DelimiterSecondaryHubItem();
    ~DelimiterSecondaryHubItem() override;

    std::string getType() const override;
};

} // namespace kvon::uiplatform::stack
