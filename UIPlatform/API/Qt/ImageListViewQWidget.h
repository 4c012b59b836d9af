#pragma once

// The Qt side of the image list: a grid of preview tiles, one per value of
// a style callback handler (held weakly), optionally led by a clear tile.
// Selecting a tile reports its value ("" for the clear tile). The grid
// never scrolls: its size follows maxImages and maxRowImages.

#include <Oriv_Json/Dom.h>
#include <signals.h>

#include <QIcon>
#include <QItemSelection>
#include <QPointer>
#include <QSize>
#include <QStyledItemDelegate>
#include <QWidget>

#include <memory>
#include <string>

class QListView;
class QStandardItemModel;

namespace kvon::uiplatform::widget {
class UIObject;
}
namespace kvon::uiplatform::controls {
class IStylePreviewControlCallbackHandler;
}

namespace kvon::uiplatform::qt {

// Gives every tile the size of the first.
class styledItemDelegate : public QStyledItemDelegate {
public:
    styledItemDelegate(const QSize& size, QObject* parent);
    ~styledItemDelegate() override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QSize m_size;
};

class ImageListViewQWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int spacing READ getSpacing WRITE setSpacing)
    Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize)
    Q_PROPERTY(QIcon emptyIcon READ emptyIcon WRITE setEmptyIcon)
    Q_PROPERTY(int maxImages READ maxImages WRITE setMaxImages)
    Q_PROPERTY(int maxRowImages READ maxRowImages WRITE setMaxRowImages)
    Q_PROPERTY(bool resetAllowed READ resetAllowed WRITE setResetAllowed)

public:
    ImageListViewQWidget(std::shared_ptr<controls::IStylePreviewControlCallbackHandler> handler,
                         widget::UIObject* owner = nullptr);
    ~ImageListViewQWidget() override;

    // Nothing when the handler is gone.
    void loadValues();
    bool resetAllowed() const { return m_resetAllowed; }
    void setResetAllowed(bool allowed) { m_resetAllowed = allowed; }
    void setNoImageTooltip(const std::string& toolTip) { m_noImageTooltip = toolTip; }

    QListView* listView() const { return m_listView; }

    signals::signal<void(const std::string&)> valueSelected;

    int getSpacing() const;
    void setSpacing(const int& spacing);
    QSize iconSize() const;
    void setIconSize(const QSize& size);
    QIcon emptyIcon() const { return m_emptyIcon; }
    void setEmptyIcon(const QIcon& icon) { m_emptyIcon = icon; }
    int maxImages() const { return m_maxImages; }
    void setMaxImages(const int& count) { m_maxImages = count; }
    int maxRowImages() const { return m_maxRowImages; }
    void setMaxRowImages(const int& count) { m_maxRowImages = count; }

protected:
    void showEvent(QShowEvent* event) override;

protected Q_SLOTS:
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

private:
    void setValues(const kvon::Dom& values);
    void updateSizeToContent();

    std::weak_ptr<controls::IStylePreviewControlCallbackHandler> m_handler;
    QListView* m_listView = nullptr;
    QPointer<QStandardItemModel> m_model;
    QPointer<styledItemDelegate> m_delegate;
    kvon::Dom m_values;
    QIcon m_emptyIcon;
    bool m_resetAllowed = false;
    bool m_modelHasClearTile = false;
    bool m_valuesLoaded = false;
    int m_maxImages = 5;
    int m_maxRowImages = 5;
    std::string m_noImageTooltip;
};

} // namespace kvon::uiplatform::qt
