#include "BookmarkItem.h"

#include "BookmarkItemQWidget.h"

#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>
#include <Framework/Bookmarks/EditBookmark.h>
#include <Framework/Bookmarks/RemoveBookmark.h>

#include <QMetaObject>
#include <QString>

namespace kvon {

namespace {

Dom bookmarkItemValue(const Bookmark& bookmark, const std::string& name)
{
    if (name == BookmarkItem::PropertyTitle)
        return Dom(bookmark.getName());
    if (name == BookmarkItem::PropertyPanorama)
        return Dom(bookmark.isPanorama());
    // No preview: null, which shows no picture.
    return bookmark.getThumbnail().empty() ? Dom() : Dom(bookmark.getThumbnail());
}

} // namespace

BookmarkItem::BookmarkItem(BookmarkModel* model, std::shared_ptr<Bookmark> shared)
    : QtHostWidget(std::make_unique<BookmarkItemQWidget>(), std::wstring(), std::string())
    , m_model(model)
    , m_bookmark(std::move(shared))
    , m_id(m_bookmark ? m_bookmark->getId() : std::string())
{
    Bookmark* bookmark = m_bookmark.get();
    m_rename = std::make_unique<EditBookmark>(bookmark, bookmark ? bookmark->name() : nullptr);
    m_panorama = std::make_unique<EditBookmark>(bookmark, bookmark ? bookmark->panorama() : nullptr);
    m_remove = std::make_unique<RemoveBookmark>(model, m_id);

    BookmarkItemQWidget* widget = itemWidget();
    const std::shared_ptr<Property> enabled = createProperty(PropertyEnabled, Dom(false), Property::ReadWrite);
    m_remove->connect(widget->deleteConfirmed, enabled.get());
    createProperty(PropertyPanoramaVisibility, Dom(true), Property::ReadWrite);
    for (const char* name : {PropertyThumbnail, PropertyTitle, PropertyPanorama})
        createProperty(name, bookmark ? bookmarkItemValue(*bookmark, name) : Dom(), Property::ReadWrite);
    connectEdit(PropertyTitle, *m_rename);
    connectEdit(PropertyPanorama, *m_panorama);

    m_connections += widget->panoramaClicked.connect(
        [this] { onWidgetValueChanged(PropertyPanorama, Dom(!itemWidget()->panoramaState())); });
    m_connections +=
        widget->titleEdited.connect([this](const std::string& text) { onWidgetValueChanged(PropertyTitle, Dom(text)); });
    m_connections += widget->modal.connect([this](bool open) { modal.emit(true, open); });
    if (m_model)
        m_connections += m_model->bookmarkChanged.connect([this](Bookmark* changed) {
            if (changed && changed->getId() == m_id)
                showBookmark();
        });
}

BookmarkItem::~BookmarkItem()
{
    signals::disconnect_all(m_connections, true);
    for (const char* name : {PropertyTitle, PropertyPanorama})
        if (const std::shared_ptr<Property> property = getProperty(name))
            property->unbindAll();
}

std::string BookmarkItem::getType() const
{
    return "BookmarkItem";
}

BookmarkItemQWidget* BookmarkItem::itemWidget() const
{
    return static_cast<BookmarkItemQWidget*>(getHostedQWidget());
}

void BookmarkItem::connectEdit(const char* name, EditBookmark& operation)
{
    const std::shared_ptr<Property> property = getProperty(name);
    property->bindOneWay(operation.trigger().get(), false);
    const std::string key(name);
    m_connections += operation.finished.connect([this, key](IFeatureOp*, FeatureOpResult result) {
        if (result == FeatureOpResult::Success)
            return;
        // After the change that ran the operation has ended: the property
        // takes no second value within it.
        QMetaObject::invokeMethod(
            itemWidget(),
            [this, key] {
                if (Bookmark* bookmark = m_model ? m_model->getBookmark(m_id) : nullptr)
                    setPropertyValue(key, bookmarkItemValue(*bookmark, key));
                else
                    setWidgetValue(key, getPropertyValue(key));
            },
            Qt::QueuedConnection);
    });
}

void BookmarkItem::showBookmark()
{
    Bookmark* bookmark = m_model ? m_model->getBookmark(m_id) : nullptr;
    if (!bookmark)
        return;
    for (const char* name : {PropertyThumbnail, PropertyTitle, PropertyPanorama})
        setPropertyValue(name, bookmarkItemValue(*bookmark, name));
}

void BookmarkItem::setWidgetValue(const std::string& name, const Dom& value)
{
    BookmarkItemQWidget* widget = itemWidget();
    if (!widget)
        return;
    if (name == PropertyEnabled)
        widget->setEditableLook(value.asBool(false));
    else if (name == PropertyTitle)
        widget->setTitleText(QString::fromStdString(value.isString() ? value.asString() : std::string()));
    else if (name == PropertyPanorama)
        widget->setPanoramaState(value.asBool(false));
    else if (name == PropertyThumbnail)
        widget->setThumbnail(value.isString() ? value.asString() : std::string());
    else if (name == PropertyPanoramaVisibility)
        widget->setPanoramaVisible(value.asBool(false));
}

} // namespace kvon
