#include "FendraProjectFilterWidget.h"

#include <Framework/KvonApplication.h>
#include <Framework/ModelData/ModelData.h>
#include <Framework/ModelData/UserModels.h>

#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/SearchBox.h>
#include <UIPlatform/API/UISettings.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>

namespace kvon {

namespace {

const char kProjectFilterSettingsPath[] = "gui://home/options/projectsFilter";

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
    layout->addWidget(m_label);
    m_dropdownButton = new QPushButton(this);
    m_dropdownButton->setObjectName(QStringLiteral("m_dropdownButton"));
    layout->addWidget(m_dropdownButton);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_dropdown = new QMenu(this);
    m_dropdown->setObjectName(QStringLiteral("m_dropdown"));
    QObject::connect(m_dropdownButton, &QPushButton::pressed, this, [this] { showDropdown(); });
    QObject::connect(m_label, &uiplatform::qt::QElideLabel::clicked, this, [this] {
        if (m_dropdownButton->isEnabled())
            showDropdown();
    });
}

FendraProjectFilterQWidget::~FendraProjectFilterQWidget() = default;

void FendraProjectFilterQWidget::showDropdown()
{
    if (m_dropdown->isVisible())
        return;
    m_dropdown->setMinimumWidth(std::max(150, width()));
    m_dropdown->popup(m_dropdownButton->mapToGlobal(QPoint(0, height())));
}

void FendraProjectFilterQWidget::hideDropdown()
{
    if (m_dropdown->isVisible())
        m_dropdown->hide();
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

FendraProjectFilterWidget::FendraProjectFilterWidget(const std::string& name, const std::wstring& styleSheet,
                                                     const std::wstring& dropdownStyleSheet,
                                                     uiplatform::widget::Widget* parent,
                                                     uiplatform::controls::SearchBox* searchBox)
    : QtHostWidget(std::make_unique<FendraProjectFilterQWidget>(), std::wstring(), std::string())
    , m_searchBox(searchBox)
{
    FendraProjectFilterQWidget* widget = getWidgetUI();
    setStyleSheetFileName(styleSheet);
    if (!dropdownStyleSheet.empty())
        uiplatform::styles::StyleSheetReader::ApplyStyle(widget->dropdown(), dropdownStyleSheet, std::wstring());
    setSelectedItemLabelText(projectFilterOptionsText("Fendra Collaboration").toStdString());
    setToolTip(projectFilterOptionsText("Select your Fendra project").toStdString());
    setParent(parent);
    setName(name);
    buildURI();
    loadSettings();

    KvonApplication* app = KvonApplication::Instance();
    UserModels* models = app ? app->GetUserModels() : nullptr;
    if (models)
        m_modelsConnection = models->modelsChanged.connect([this] { setItems(); });
    QObject::connect(widget->dropdown(), &QMenu::triggered, widget, [this](QAction* action) {
        const std::string key = action->data().toString().toStdString();
        for (const Row& row : m_rows)
            if (row.key == key) {
                m_selectedRowKey = key;
                onRowSelected(row);
                return;
            }
    });
    if (models)
        setItems();
}

FendraProjectFilterWidget::~FendraProjectFilterWidget()
{
    storeSettings();
    m_modelsConnection.disconnect(true);
}

FendraProjectFilterQWidget* FendraProjectFilterWidget::getWidgetUI() const
{
    return static_cast<FendraProjectFilterQWidget*>(getHostedQWidget());
}

void FendraProjectFilterWidget::addItem(const std::string& text, const std::string& key, bool special)
{
    m_rows.push_back(Row{text, key, special});
    if (FendraProjectFilterQWidget* widget = getWidgetUI()) {
        QAction* action = widget->dropdown()->addAction(QString::fromStdString(text));
        action->setData(QString::fromStdString(key));
        action->setProperty("isSpecialKey", special);
        action->setCheckable(true);
    }
}

void FendraProjectFilterWidget::clearItems()
{
    m_rows.clear();
    m_selectedRowKey.clear();
    if (FendraProjectFilterQWidget* widget = getWidgetUI())
        widget->dropdown()->clear();
}

std::vector<std::string> FendraProjectFilterWidget::getItems() const
{
    std::vector<std::string> texts;
    for (const Row& row : m_rows)
        texts.push_back(row.text);
    return texts;
}

bool FendraProjectFilterWidget::hasItem(const std::string& key) const
{
    for (const Row& row : m_rows)
        if (row.key == key)
            return true;
    return false;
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
    return m_selectedKey == ALL_MODELS_KEY ? std::string() : m_selectedKey;
}

bool FendraProjectFilterWidget::setSelectedRow(const std::string& key)
{
    for (const Row& row : m_rows) {
        if (row.key != key)
            continue;
        m_selectedRowKey = key;
        if (FendraProjectFilterQWidget* widget = getWidgetUI())
            for (QAction* action : widget->dropdown()->actions())
                action->setChecked(action->data().toString().toStdString() == key);
        const Row selected = row;
        onRowSelected(selected);
        return true;
    }
    return false;
}

void FendraProjectFilterWidget::setItems()
{
    m_populating = true;
    clearItems();
    m_projects.clear();
    addItem("<" + projectFilterOptionsText("All Models").toStdString() + ">", ALL_MODELS_KEY, true);

    KvonApplication* app = KvonApplication::Instance();
    UserModels* models = app ? app->GetUserModels() : nullptr;
    std::wstring sampleKey;
    if (models) {
        for (const std::shared_ptr<ModelData>& record : models->data()) {
            const auto* fendra = dynamic_cast<const FendraModelData*>(record.get());
            if (!fendra)
                continue;
            if (fendra->isSampleModel) {
                sampleKey = fendra->projectId;
                continue;
            }
            if (fendra->projectName.empty())
                continue;
            const std::string name = QString::fromStdWString(fendra->projectName).toStdString();
            m_projects.emplace(name,
                               ProjectRecord{fendra->hubId, fendra->hubName, fendra->projectId, fendra->projectName});
        }
    }
    if (!sampleKey.empty())
        addItem(QCoreApplication::translate("FendraProjectFilterWidget", "Sample Models").toStdString(),
                QString::fromStdWString(sampleKey).toStdString(), true);
    for (const auto& project : m_projects)
        addItem(project.first, project.first, false);
    if (!setSelectedRow(m_selectedKey))
        setSelectedRow(ALL_MODELS_KEY);
    m_populating = false;
}

void FendraProjectFilterWidget::onRowSelected(const Row& row)
{
    setSelectedItemLabelText(row.text);
    if (m_populating && row.key == ALL_MODELS_KEY)
        return;
    if (FendraProjectFilterQWidget* widget = getWidgetUI())
        widget->hideDropdown();
    m_selectedKey = m_selectedRowKey;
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
    m_selectedKey = store.loadString("activeProject", std::string());
    return true;
}

void FendraProjectFilterWidget::storeSettings() const
{
    QSettings* settings = uiplatform::service::UIPlatform::UserSettings();
    if (!settings)
        return;
    uiplatform::widget::UISettings store(kProjectFilterSettingsPath, *settings);
    store.storeString("activeProject", m_selectedKey);
}

} // namespace kvon
