/*
 * Fills a drop-down with rows made from the user's models and turns the chosen row into the
 * application's active project. FendraProjectFilterQWidget handles the screen side: label, button,
 * hover state, and opening and closing the popup. FendraProjectFilterWidget hosts it and holds the
 * drop-down, the rows and the selection. A change of the models runs setItems, which compares the
 * wanted rows with the present ones and then selects again through setSelectedRow. That path and a
 * click both end in onRowSelected, by way of selectedRowChanged. The selected key is loaded before
 * the first filling and stored by the destructor.
 */
#include "FendraProjectFilterWidget.h"

#include <Framework/KvonApplication.h>
#include <Framework/ModelData/ModelData.h>
#include <Framework/ModelData/UserModels.h>

#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/SearchBox.h>
#include <UIPlatform/API/UISettings.h>
#include <UIPlatform/API/impl/Dropdown/Dropdown.h>
#include <UIPlatform/API/impl/Dropdown/DropdownImpl.h>
#include <UIPlatform/API/impl/Dropdown/DropdownQWidget.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QStyle>

#include <algorithm>

namespace kvon {

namespace {

// Serves both as the settings path of the stored selection and as the stem of the drop-down's URI,
// so a changed value also loses sight of selections stored before.
const char kProjectFilterSettingsPath[] = "gui://home/options/projectsFilter";

// Looks texts up in the translation context of another widget. Under a different context Qt would
// find no translation and return the source text unchanged.
QString projectFilterOptionsText(const char* text)
{
    return QCoreApplication::translate("kvon::OptionsQWidget", text);
}

} // namespace

FendraProjectFilterQWidget::FendraProjectFilterQWidget()
{
    setObjectName(QStringLiteral("FendraProjectFilterQWidget"));
    resize(321, 66);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new uiplatform::qt::QElideLabel(this);
    m_label->setObjectName(QStringLiteral("m_selectedItemLabel"));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setText(QCoreApplication::translate("FendraProjectFilterQWidget", "m_selectedItemLabel"));
    layout->addWidget(m_label);
    m_dropdownButton = new QPushButton(this);
    m_dropdownButton->setObjectName(QStringLiteral("m_dropdownButton"));
    layout->addWidget(m_dropdownButton);
    // The expanding spacer takes up spare width at the right end of the row. The layout owns it
    // once added.
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Opens on press, not on release. Presses on the button arrive here and do not pass through
    // mousePressEvent, which serves the label.
    QObject::connect(m_dropdownButton, &QPushButton::pressed, this, [this] { showDropdown(); });
}

FendraProjectFilterQWidget::~FendraProjectFilterQWidget()
{
    // The handler captures this widget, so it must not stay connected to the popup once the widget
    // is gone.
    m_dismissed.disconnect(false);
}

void FendraProjectFilterQWidget::setDropdown(uiplatform::dropdown::Dropdown* dropdown)
{
    // The connection to the former popup goes first, so that a replaced drop-down can no longer
    // report dismissals here. Null is allowed and leaves the widget without a list; showDropdown
    // and hideDropdown then do nothing.
    m_dismissed.disconnect(false);
    m_dropdown = dropdown;
    m_hiddenByFilter = false;
    if (DropdownQWidget* popup = dropdown ? dropdown->getImpl()->popup() : nullptr)
        m_dismissed = popup->focusLost.connect([this] { onDropdownDismissed(); });
}

void FendraProjectFilterQWidget::onDropdownDismissed()
{
    // A popup loses focus before the press that caused it reaches this widget. If the cursor is
    // over the label at that moment, that press is marked to be swallowed, or it would reopen the
    // list at once. A list closed by hideDropdown sets no such mark.
    if (m_label->rect().contains(m_label->mapFromGlobal(QCursor::pos())) && !m_hiddenByFilter)
        m_swallowNextPress = true;
    m_hiddenByFilter = false;
}

void FendraProjectFilterQWidget::showDropdown()
{
    if (!m_dropdown || m_dropdown->getVisible())
        return;
    // The anchor is the middle of the button, measured from the widget's left edge when the button
    // ends at the right edge: with a width of 321 and a button of 21 it is 321 - 10.5, cut to 310.
    m_dropdown->setAnchor(uiplatform::dropdown::Dropdown::AnchorPosition::Custom,
                          static_cast<int>(width() - m_dropdownButton->width() / 2.0));
    // The popup is as wide as the filter but not below the minimum: a filter of 321 gives 321, one
    // of 120 gives 150.
    if (QWidget* popup = m_dropdown->getQWidget())
        popup->setFixedWidth(std::max(m_minimumDropdownWidth, width()));
    QRect box = m_dropdownButton->frameGeometry();
    // The box keeps the button's left edge and width but takes the full height of the filter.
    box.setHeight(height());
    const QWidget* origin = m_dropdownButton->parentWidget();
    // The button's geometry is relative to its parent, so the parent does the mapping to screen
    // coordinates.
    box.moveTopLeft(origin ? origin->mapToGlobal(box.topLeft()) : box.topLeft());
    m_dropdown->show(uiplatform::coordinates::CoordUtils::ToBBox2i32(box));
}

void FendraProjectFilterQWidget::hideDropdown()
{
    if (!m_dropdown || !m_dropdown->getVisible())
        return;
    m_dropdown->hide();
    // Tells a dismissal handled after this point that the filter closed the list itself.
    // onDropdownDismissed clears the flag again.
    m_hiddenByFilter = true;
}

void FendraProjectFilterQWidget::setLabelText(const std::string& text)
{
    m_label->setText(QString::fromStdString(text));
}

bool FendraProjectFilterQWidget::isEditable() const
{
    return m_dropdownButton->isEnabled();
}

void FendraProjectFilterQWidget::setEditable(bool editable)
{
    m_dropdownButton->setEnabled(editable);
    m_label->setEnabled(editable);
}

bool FendraProjectFilterQWidget::event(QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        const bool hovered = event->type() == QEvent::Enter;
        QList<QWidget*> widgets = findChildren<QWidget*>();
        // The filter and all widgets inside it take the hover state together, so the label and the
        // button look hovered even when the cursor is over just one of them.
        widgets.prepend(this);
        // Style-sheet selectors on the property take effect once the
        // style is set again.
        for (QWidget* widget : widgets) {
            widget->setProperty("isHovered", hovered);
            widget->setStyle(widget->style());
        }
    }
    return QWidget::event(event);
}

void FendraProjectFilterQWidget::mousePressEvent(QMouseEvent* event)
{
    if (m_swallowNextPress) {
        m_swallowNextPress = false;
        // Ignoring the event lets Qt offer it to the parent widget. The flag is cleared first, so
        // exactly one press is lost.
        event->ignore();
        return;
    }
    // The label is a direct child, so its geometry and the event position share the same
    // coordinates. The button's enabled state stands for the whole filter, as in isEditable.
    if (m_dropdownButton->isEnabled() && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        && m_label->geometry().contains(event->pos()))
        showDropdown();
    QWidget::mousePressEvent(event);
}

FendraProjectFilterWidget::FendraProjectFilterWidget(const std::string& name, const std::wstring& styleSheet,
                                                     const std::wstring& dropdownStyleSheet,
                                                     uiplatform::widget::Widget* parent,
                                                     uiplatform::controls::SearchBox* searchBox)
    : QtHostWidget(std::make_unique<FendraProjectFilterQWidget>(), std::wstring(), std::string())
    , m_searchBox(searchBox)
{
    using uiplatform::dropdown::Dropdown;
    FendraProjectFilterQWidget* widget = getWidgetUI();
    // The drop-down has to exist before its style sheet is set and before the hosted widget is
    // given the raw pointer to it.
    m_dropdown = std::make_shared<Dropdown>(static_cast<QWidget*>(widget), Dropdown::Style::Default, std::wstring(),
                                            std::string());
    setStyleSheetFileName(styleSheet);
    setDropDownStyleSheetFileName(dropdownStyleSheet);
    setSelectedItemLabelText(projectFilterOptionsText("Fendra Collaboration").toStdString());
    setToolTip(projectFilterOptionsText("Select your Fendra project").toStdString());
    widget->setDropdown(m_dropdown.get());
    m_dropdown->setFlatCap(true);
    m_dropdown->setTopCapVisible(false);
    m_dropdown->setBottomCapVisible(false);
    m_dropdown->setTopBottomCapDisableHover(true);
    m_dropdown->setOverrideTopCapsVisibilityOnScrollbar(false);
    m_dropdown->setShowSelected(true);
    setParent(parent);
    setName(name);
    buildURI();
    m_dropdown->setParent(this);
    m_dropdown->setURI(std::string(kProjectFilterSettingsPath) + "/dropdown");
    // The stored key must be in place before setItems runs below, since that is the key it tries
    // to select.
    loadSettings();

    KvonApplication* app = KvonApplication::Instance();
    UserModels* models = app ? app->GetUserModels() : nullptr;
    if (models)
        m_modelsConnection = models->modelsChanged.connect([this] { setItems(); });
    // Connected ahead of the first filling, so that the initial selection already reaches
    // onRowSelected and sets the label and the active project.
    m_selectionConnection = m_dropdown->selectedRowChanged.connect(
        [this](const uiplatform::dropdown::DropdownRow& row) { onRowSelected(row); });
    if (models)
        setItems();
}

FendraProjectFilterWidget::~FendraProjectFilterWidget()
{
    // Both handlers capture this object, so they are cut here, before the members they use are
    // destroyed.
    storeSettings();
    m_modelsConnection.disconnect(true);
    m_selectionConnection.disconnect(false);
}

FendraProjectFilterQWidget* FendraProjectFilterWidget::getWidgetUI() const
{
    // The cast relies on the constructor having handed a FendraProjectFilterQWidget to the host.
    return static_cast<FendraProjectFilterQWidget*>(getHostedQWidget());
}

void FendraProjectFilterWidget::addItem(const std::string& text, const std::string& key, bool special)
{
    auto label = std::make_unique<uiplatform::qt::QElideLabel>();
    label->setObjectName(QStringLiteral("m_Text"));
    label->setText(QString::fromStdString(text));
    label->setProperty("isSpecialKey", special);
    auto host = std::make_shared<uiplatform::qt::QtHostWidget>(std::move(label), std::wstring(), std::string());
    // A row the drop-down does not return is left out of both lists, which keeps m_rows and
    // m_itemSpecs parallel. The next keepItems then sees a difference and builds the list again.
    if (auto row = m_dropdown->addItem(host, text, key)) {
        row->setStyleSheetFileName(L"home/FendraProjectsFilterDropdownRow.qss", std::wstring());
        m_rows.push_back(row);
        m_itemSpecs.push_back(ItemSpec{text, key, special});
    }
}

void FendraProjectFilterWidget::clearItems()
{
    for (const auto& row : m_rows)
        m_dropdown->removeRow(row);
    m_rows.clear();
    m_itemSpecs.clear();
}

void FendraProjectFilterWidget::keepItems(const std::vector<ItemSpec>& wanted)
{
    // The list tells of each change of its models, and most leave the rows
    // as they were: each row made again is styled anew. Any other list is
    // built from its first row, which the drop-down chooses as it comes.
    if (wanted == m_itemSpecs)
        return;
    // Order counts in the comparison: going from rows A, C to A, B, C removes both old rows and
    // makes three new ones.
    clearItems();
    for (const ItemSpec& item : wanted)
        addItem(item.text, item.key, item.special);
}

std::vector<std::string> FendraProjectFilterWidget::getItems() const
{
    std::vector<std::string> texts;
    for (const auto& row : m_rows)
        texts.push_back(row->getText());
    return texts;
}

bool FendraProjectFilterWidget::hasItem(const std::string& key) const
{
    return m_dropdown->getRow(key) != nullptr;
}

bool FendraProjectFilterWidget::getEditable() const
{
    FendraProjectFilterQWidget* widget = getWidgetUI();
    return widget && widget->isEditable();
}

void FendraProjectFilterWidget::setEditable(bool editable)
{
    if (FendraProjectFilterQWidget* widget = getWidgetUI())
        widget->setEditable(editable);
}

std::string FendraProjectFilterWidget::getSelectedProjectId() const
{
    // For a project row the key is the project's name, not its id; for the sample row it is the
    // project id.
    return m_selectedKey == ALL_MODELS_KEY ? std::string() : m_selectedKey;
}

std::shared_ptr<uiplatform::dropdown::DropdownRow> FendraProjectFilterWidget::getSelectedRow() const
{
    return m_dropdown->getSelectedRow();
}

bool FendraProjectFilterWidget::setSelectedRow(const std::string& key)
{
    if (!m_dropdown->setSelectedRow(key))
        return false;
    // Emitted here so that onRowSelected runs even if the row was selected before. A refused key
    // emits nothing and returns false.
    if (const auto row = m_dropdown->getSelectedRow())
        m_dropdown->selectedRowChanged.emit(true, *row);
    return true;
}

void FendraProjectFilterWidget::setDropDownStyleSheetFileName(const std::wstring& styleSheet)
{
    m_dropdown->setStyleSheetFileName(styleSheet, std::wstring());
}

void FendraProjectFilterWidget::setItems()
{
    // While this is set, onRowSelected does not take the all-models row for a choice by the user,
    // so the remembered key survives a list that lacks its project.
    m_populating = true;
    m_projects.clear();
    std::vector<ItemSpec> wanted;
    wanted.push_back(ItemSpec{"<" + projectFilterOptionsText("All Models").toStdString() + ">", ALL_MODELS_KEY, true});

    KvonApplication* app = KvonApplication::Instance();
    UserModels* models = app ? app->GetUserModels() : nullptr;
    std::wstring sampleKey;
    if (models) {
        for (const std::shared_ptr<ModelData>& record : models->data()) {
            const auto* fendra = dynamic_cast<const FendraModelData*>(record.get());
            if (!fendra)
                continue;
            // Tested before the name, so a sample record without a name still counts. Several
            // sample records share one row, whose key comes from the last of them.
            if (fendra->isSampleModel) {
                sampleKey = fendra->projectId;
                continue;
            }
            if (fendra->projectName.empty())
                continue;
            const std::string name = QString::fromStdWString(fendra->projectName).toStdString();
            // The map sorts the rows by the bytes of the UTF-8 name, so "Zoo" comes before
            // "apple". Of records with the same name the first is kept, giving one row per project
            // however many models it has.
            m_projects.emplace(name,
                               ProjectRecord{fendra->hubId, fendra->hubName, fendra->projectId, fendra->projectName});
        }
    }
    if (!sampleKey.empty())
        wanted.push_back(ItemSpec{QCoreApplication::translate("FendraProjectFilterWidget", "Sample Models").toStdString(),
                                  QString::fromStdWString(sampleKey).toStdString(), true});
    for (const auto& project : m_projects)
        wanted.push_back(ItemSpec{project.first, project.first, false});
    keepItems(wanted);
    // Suppose "Bridge" is stored but its models have not arrived: the key is refused, the
    // all-models row is shown, and m_selectedKey stays "Bridge". When a later change brings the
    // project, this line selects it.
    if (!setSelectedRow(m_selectedKey))
        setSelectedRow(ALL_MODELS_KEY);
    m_populating = false;
}

void FendraProjectFilterWidget::onRowSelected(const uiplatform::dropdown::DropdownRow& row)
{
    // The label follows the row even when the choice itself is passed over below.
    setSelectedItemLabelText(row.getText());
    if (m_populating && row.getKey() == ALL_MODELS_KEY)
        return;
    if (FendraProjectFilterQWidget* widget = getWidgetUI())
        widget->hideDropdown();
    const auto selected = m_dropdown->getSelectedRow();
    // The key is set before the application and the listeners are told, so a listener calling
    // getSelectedProjectId gets the new value.
    m_selectedKey = selected ? selected->getKey() : row.getKey();
    KvonApplication* app = KvonApplication::Instance();
    if (m_selectedKey == ALL_MODELS_KEY) {
        if (app)
            app->SetActiveFendraProject(std::wstring(), std::wstring());
        projectChanged.emit(true, std::string());
    } else {
        const ProjectRecord& record = m_projects[m_selectedKey];
        if (app)
            app->SetActiveFendraProject(record.projectName, record.projectId);
        projectChanged.emit(true, m_selectedKey);
    }
    if (m_searchBox)
        m_searchBox->resetText();
}

void FendraProjectFilterWidget::setSelectedItemLabelText(const std::string& text)
{
    std::string shown = text;
    // Takes the angle brackets off the row text: "<All Models>" has 12 characters, and the 10 from
    // index 1 give "All Models". The size check keeps a lone "<" as it is.
    if (shown.size() >= 2 && shown.front() == '<' && shown.back() == '>')
        shown = shown.substr(1, shown.size() - 2);
    if (FendraProjectFilterQWidget* widget = getWidgetUI())
        widget->setLabelText(shown);
}

bool FendraProjectFilterWidget::loadSettings()
{
    QSettings* settings = uiplatform::service::UIPlatform::UserSettings();
    if (!settings)
        return false;
    const uiplatform::widget::UISettings store(kProjectFilterSettingsPath, *settings);
    // Without a stored value the key is empty, which getSelectedProjectId also reports for all
    // models.
    m_selectedKey = store.loadString("activeProject", std::string());
    return true;
}

void FendraProjectFilterWidget::storeSettings() const
{
    QSettings* settings = uiplatform::service::UIPlatform::UserSettings();
    if (!settings)
        return;
    uiplatform::widget::UISettings store(kProjectFilterSettingsPath, *settings);
    // Stores the remembered key, which may name a project that has no row at the moment.
    store.storeString("activeProject", m_selectedKey);
}

} // namespace kvon
