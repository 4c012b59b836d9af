#include <UIPlatform/API/Qt/ImageListViewQWidget.h>

#include <UIPlatform/API/IStylePreviewControlCallbackHandler.h>

#include <QHBoxLayout>
#include <QListView>
#include <QStandardItemModel>

#include <algorithm>
#include <cmath>

namespace kvon::uiplatform::qt {

styledItemDelegate::styledItemDelegate(const QSize& size, QObject* parent) : QStyledItemDelegate(parent), m_size(size)
{
}

styledItemDelegate::~styledItemDelegate() = default;

QSize styledItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return m_size;
}

ImageListViewQWidget::ImageListViewQWidget(std::shared_ptr<controls::IStylePreviewControlCallbackHandler> handler,
                                           widget::UIObject*)
    : QWidget(nullptr)
    , m_handler(handler)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ImageListViewQWidget"));
    resize(492, 127);
    setStyleSheet(QString());
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_listView = new QListView(this);
    m_listView->setObjectName(QStringLiteral("m_listView"));
    m_listView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_listView->setUniformItemSizes(true);
    m_listView->setResizeMode(QListView::Adjust);
    m_listView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listView->setViewMode(QListView::IconMode);
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listView->setDragEnabled(false);
    layout->addWidget(m_listView);
}

ImageListViewQWidget::~ImageListViewQWidget()
{
    valueSelected.disconnect_all(false);
}

int ImageListViewQWidget::getSpacing() const
{
    return m_listView->spacing();
}

void ImageListViewQWidget::setSpacing(const int& spacing)
{
    m_listView->setSpacing(spacing);
}

QSize ImageListViewQWidget::iconSize() const
{
    return m_listView->iconSize();
}

void ImageListViewQWidget::setIconSize(const QSize& size)
{
    m_listView->setIconSize(size);
}

void ImageListViewQWidget::loadValues()
{
    const auto handler = m_handler.lock();
    if (!handler)
        return;
    setValues(handler->getOrderedValues());
}

void ImageListViewQWidget::showEvent(QShowEvent* event)
{
    if (!m_valuesLoaded)
        loadValues();
    QWidget::showEvent(event);
}

void ImageListViewQWidget::setValues(const kvon::Dom& values)
{
    m_values = values;
    if (m_maxImages <= 0)
        m_maxImages = 5;
    if (m_maxRowImages <= 0)
        m_maxRowImages = 5;

    QPointer<QStandardItemModel> previous = m_model;
    m_model = new QStandardItemModel(this);
    m_modelHasClearTile = m_resetAllowed;
    if (m_resetAllowed) {
        auto* clear = new QStandardItem(m_emptyIcon, QString());
        clear->setToolTip(QString::fromStdString(m_noImageTooltip));
        m_model->appendRow(clear);
    }
    const auto handler = m_handler.lock();
    const size_t count = values.isArray() ? values.size() : 0;
    for (size_t i = 0; i < count && m_model->rowCount() < m_maxImages; ++i) {
        const std::string text = values[i].isString() ? values[i].asString() : std::string();
        auto* tile = new QStandardItem(handler ? handler->getIconForStyle(text) : QIcon(), QString());
        tile->setToolTip(QString::fromStdString(text));
        m_model->appendRow(tile);
    }
    m_listView->setModel(m_model);
    delete previous.data();

    const QSize first(m_listView->sizeHintForColumn(0), m_listView->sizeHintForRow(0));
    const QSize icon = m_listView->iconSize();
    if (first.width() >= icon.width() && first.height() >= icon.height()) {
        QPointer<styledItemDelegate> old = m_delegate;
        m_delegate = new styledItemDelegate(first, this);
        m_listView->setItemDelegate(m_delegate);
        delete old.data();
    }
    updateSizeToContent();
    connect(m_listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ImageListViewQWidget::onSelectionChanged);
    m_valuesLoaded = true;
}

void ImageListViewQWidget::updateSizeToContent()
{
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int s = m_listView->spacing();
    const QMargins m = m_listView->contentsMargins();
    const int f = m_listView->frameWidth();
    const int n = m_model ? m_model->rowCount() : 0;
    const int rows = static_cast<int>(std::ceil(double(std::min(m_maxImages, n)) / double(m_maxRowImages)));
    m_listView->setFixedHeight(m.top() + m.bottom() + 2 * f + s * (rows + 1) + rows * m_listView->sizeHintForRow(0));
    m_listView->setFixedWidth(m.left() + m.right() + 2 * f + s * (m_maxRowImages + 1) +
                              m_maxRowImages * m_listView->sizeHintForColumn(0));
}

void ImageListViewQWidget::onSelectionChanged(const QItemSelection& selected, const QItemSelection&)
{
    const QModelIndexList indexes = selected.indexes();
    if (indexes.isEmpty() || !indexes.first().isValid())
        return;
    const int row = indexes.first().row();
    std::string value;
    // The grid shown decides, not a resetAllowed changed since it was built.
    const int valueIndex = m_modelHasClearTile ? row - 1 : row;
    if (valueIndex >= 0 && m_values.isArray() && static_cast<size_t>(valueIndex) < m_values.size()) {
        const kvon::Dom& entry = m_values[static_cast<size_t>(valueIndex)];
        value = entry.isString() ? entry.asString() : std::string();
    }
    valueSelected.emit(true, value);
}

} // namespace kvon::uiplatform::qt
