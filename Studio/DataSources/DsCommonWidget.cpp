#include "DsCommonWidget.h"

#include <Framework/KvonApplication.h>
#include <Framework/MultiValueEditors/MultiStringListValue.h>
#include <Framework/MultiValueEditors/MultiStringValue.h>
#include <Framework/MultiValueEditors/MultiValueBase.h>
#include <Framework/PreviewFeatures/PreviewFeatureManager.h>
#include <Framework/Utils/SchemaTranslator.h>
#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/SchemaInfo.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_UiComponents/ExtendedComboBox.h>
#include <Oriv_UiComponents/ExtendedLineEdit.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>

#include <set>

namespace kvon {

namespace {

// The model's feature classes a user may import into, by name.
QMap<std::wstring, QString> dsCommonClassMap(const Database* db)
{
    QMap<std::wstring, QString> classes;
    if (!db)
        return classes;
    const PreviewFeatureManager* preview = PreviewFeatureManager::Get();
    const bool landAreas = preview && preview->isEnabled("LandAreas");
    const SchemaInfo* schema = db->GetSchemaInfo();
    for (const ClassID id : db->GetAllClassIDs()) {
        const std::wstring name = db->GetDBClassName(id);
        const ClassType type = db->GetClassType(id);
        if (name.empty() || Bridge::IsComponentClassType(type, false) || Tunnel::IsComponentClassType(type, false)
            || type == ClassType_StructurePart || type == ClassType_LinearFeature || (type == ClassType_LandArea && !landAreas))
            continue;
        const std::wstring display = schema ? schema->displayName(name) : name;
        const QString text = SchemaTranslator::Translate(display.c_str());
        if (!text.isEmpty())
            classes.insert(name, text);
    }
    return classes;
}

} // namespace

DsCommonWidget::DsCommonWidget(QWidget* parent)
    : DsCfgWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DsCommonWidget"));
    resize(464, 64);
    KvonApplication* app = KvonApplication::Instance();
    m_classes = dsCommonClassMap(app ? app->GetActiveModelDb() : nullptr);

    const auto formText = [](const char* text) { return QCoreApplication::translate("DsCommonWidget", text); };
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    const auto label = [this, grid, &formText](const char* name, const char* text, int row, int column) {
        auto* l = new QLabel(formText(text), this);
        l->setObjectName(QString::fromLatin1(name));
        grid->addWidget(l, row, column);
    };
    const auto edit = [this, grid](const char* name, int row, int column) {
        auto* e = new ExtendedLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setPlaceholderText(MultiValueBase::MultipleValuesString());
        grid->addWidget(e, row, column);
        return e;
    };
    label("nameLabel", "Name", 0, 0);
    ExtendedLineEdit* nameEdit = edit("nameEdit", 0, 1);
    label("sourceLabel", "Source", 0, 2);
    ExtendedLineEdit* sourceEdit = edit("sourceEdit", 0, 3);
    sourceEdit->setReadOnly(true);
    sourceEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label("descriptionLabel", "Description", 1, 0);
    ExtendedLineEdit* descriptionEdit = edit("descriptionEdit", 1, 1);
    label("typeLabel", "Type", 1, 2);
    auto* typeBox = new ExtendedComboBox(this);
    typeBox->setObjectName(QStringLiteral("typeBox"));
    typeBox->setMinimumSize(200, 0);
    typeBox->setEditable(true);
    typeBox->setMaxVisibleItems(std::max(1, static_cast<int>(m_classes.size())));
    grid->addWidget(typeBox, 1, 3);

    m_name = new MultiStringValue(nameEdit, this);
    m_description = new MultiStringValue(descriptionEdit, this);
    m_source = new MultiStringValue(sourceEdit, this);
    m_type = new MultiStringListValue(typeBox, this, m_classes);
    connect(m_name, &MultiValueBase::modified, this, &DsCfgWidget::modified);
    connect(m_description, &MultiValueBase::modified, this, &DsCfgWidget::modified);
    connect(m_type, &MultiValueBase::modified, this, &DsCommonWidget::onTypeModified);
}

DsCommonWidget::~DsCommonWidget() = default;

bool DsCommonWidget::update()
{
    m_name->reset();
    m_description->reset();
    m_source->reset();
    m_type->reset();
    m_complete = true;
    if (configs())
        for (const std::shared_ptr<api::DataImportConfig>& config : *configs()) {
            m_name->set(&config->name);
            m_description->set(&config->description);
            m_source->setReadOnly(
                QCoreApplication::translate("DataImportConfig", config->sourceTypeName().c_str()).toStdWString().c_str());
            std::set<std::wstring> choices;
            config->potentialTargetClasses([this, &choices](const wchar_t* name) {
                if (m_classes.contains(name))
                    choices.insert(name);
                return true;
            });
            // The box is disabled with a single class: that class is the
            // source's target, or it could never be imported.
            if (config->targetClassName.empty() && choices.size() == 1)
                config->targetClassName = *choices.begin();
            m_type->set(&config->targetClassName, choices);
            m_complete = m_complete && !config->targetClassName.empty();
        }
    m_type->markComplete(m_complete);
    return true;
}

void DsCommonWidget::onTypeModified()
{
    m_complete = true;
    m_type->markComplete(true);
    if (configs())
        for (const std::shared_ptr<api::DataImportConfig>& config : *configs()) {
            config->setupClassTypeDefaults();
            m_complete = m_complete && !config->targetClassName.empty();
        }
    Q_EMIT typeModified();
    Q_EMIT modified();
}

} // namespace kvon
