#include "PipelineMappingManager.h"

#include "MappingManager.h"

#include <Framework/KvonApplication.h>
#include <Framework/PropertyBrowser/QtProperty.h>
#include <Framework/PropertyBrowser/QtTreePropertyBrowser.h>
#include <Framework/Utils/SchemaTranslator.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Pipeline.h>
#include <Oriv_Data/SchemaInfo.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace kvon {

PipelineMappingManager::PipelineMappingManager(QObject* parent)
    : QtAbstractPropertyManager(parent)
{
}

PipelineMappingManager::~PipelineMappingManager()
{
    clear();
}

PipelineMappingEditorFactory::PipelineMappingEditorFactory(QObject* parent)
    : QtAbstractEditorFactory<PipelineMappingManager>(parent)
{
}

PipelineMappingEditorFactory::~PipelineMappingEditorFactory() = default;

void PipelineMappingEditorFactory::connectPropertyManager(PipelineMappingManager* manager)
{
    m_manager = manager;
}

void PipelineMappingEditorFactory::disconnectPropertyManager(PipelineMappingManager* manager)
{
    if (manager)
        disconnect(manager, nullptr, this, nullptr);
    m_manager = nullptr;
}

MappingManager* PipelineMappingEditorFactory::mappings() const
{
    return m_manager ? qobject_cast<MappingManager*>(m_manager->parent()) : nullptr;
}

int PipelineMappingEditorFactory::elevationMode(const PipelineMappingManager* manager)
{
    const auto* mappings = manager ? qobject_cast<const MappingManager*>(manager->parent()) : nullptr;
    if (!mappings || mappings->configs().empty())
        return 0;
    const bool first = mappings->configs().front()->pipeInvert;
    for (const auto& config : mappings->configs())
        if (config->pipeInvert != first)
            return 0;
    return first ? 1 : 2;
}

void PipelineMappingEditorFactory::setPipeInvert(const PipelineMappingManager* manager, bool pipeInvert)
{
    if (const auto* mappings = manager ? qobject_cast<const MappingManager*>(manager->parent()) : nullptr)
        for (const auto& config : mappings->configs())
            config->pipeInvert = pipeInvert;
}

QWidget* PipelineMappingEditorFactory::createEditor(PipelineMappingManager* manager, QtProperty* property,
                                                    QWidget* parent)
{
    Q_UNUSED(parent) // the browser takes the widget over
    if (!property || !property->propertyName().isEmpty())
        return nullptr;
    const auto tr = [](const char* text) { return QCoreApplication::translate("DsFdoPipelines", text); };
    auto* widget = new QWidget;
    widget->setObjectName(QStringLiteral("DsFdoPipelines"));
    auto* layout = new QVBoxLayout(widget);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    const auto choice = [widget, layout](const char* name, const QString& text, bool checked) {
        auto* button = new QRadioButton(text, widget);
        button->setObjectName(QString::fromLatin1(name));
        button->setChecked(checked);
        layout->addWidget(button);
        return button;
    };
    const auto rows = [widget, layout](const char* row, const char* name) {
        auto* line = new QHBoxLayout;
        line->setObjectName(QString::fromLatin1(row));
        line->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
        auto* browser = new QtTreePropertyBrowser(widget);
        browser->setObjectName(QString::fromLatin1(name));
        browser->setRootIsDecorated(false);
        line->addWidget(browser);
        layout->addLayout(line);
        return browser;
    };
    m_elevationInvert = choice("elevationInvert", tr("Elevation (Pipe Invert)"), true);
    m_invert = rows("horizontalLayout_1", "invert");
    m_elevationOffset = choice("elevationOffset", tr("Elevation Offset"), false);
    m_offset = rows("horizontalLayout_2", "offset");

    const int mode = elevationMode(manager);
    MappingManager* mappingManager = qobject_cast<MappingManager*>(manager->parent());
    auto* mappingFactory = qobject_cast<MappingEditorFactory*>(this->parent());
    if (mode == 0 || !mappingManager || !mappingFactory) {
        // Mixed choices stay as they are: nothing can be chosen for them.
        m_elevationInvert->setCheckable(false);
        m_elevationOffset->setCheckable(false);
        return widget;
    }
    m_invert->setFactoryForManager(mappingManager, mappingFactory);
    m_invert->addProperty(mappingManager->attributeProperty(Pipeline::_ElevationOffsetFrom()));
    m_invert->addProperty(mappingManager->attributeProperty(Pipeline::_ElevationOffsetTo()));
    m_offset->setFactoryForManager(mappingManager, mappingFactory);
    m_offset->addProperty(mappingManager->attributeProperty(CityFeature::_ElevationOffset()));
    m_offset->addProperty(mappingManager->attributeProperty(Pipeline::_ElevationOffsetFrom()));
    m_offset->addProperty(mappingManager->attributeProperty(Pipeline::_ElevationOffsetTo()));
    connect(m_elevationInvert.data(), &QRadioButton::clicked, this, &PipelineMappingEditorFactory::onRadioButtonClicked);
    connect(m_elevationOffset.data(), &QRadioButton::clicked, this, &PipelineMappingEditorFactory::onRadioButtonClicked);
    m_elevationInvert->setChecked(mode == 1);
    m_elevationOffset->setChecked(mode == 2);
    m_invert->setVisible(m_elevationInvert->isChecked());
    m_offset->setVisible(m_elevationOffset->isChecked());
    updateElevationNames(m_elevationInvert->isChecked());
    return widget;
}

void PipelineMappingEditorFactory::onRadioButtonClicked()
{
    if (!m_elevationInvert || !m_elevationOffset || !m_invert || !m_offset)
        return;
    const bool invert = m_elevationInvert->isChecked();
    m_invert->setVisible(invert);
    m_offset->setVisible(m_elevationOffset->isChecked());
    setPipeInvert(m_manager, invert);
    updateElevationNames(invert);
}

void PipelineMappingEditorFactory::updateElevationNames(bool pipeInvert)
{
    MappingManager* mappingManager = mappings();
    if (!mappingManager)
        return;
    QtProperty* from = mappingManager->attributeProperty(Pipeline::_ElevationOffsetFrom());
    QtProperty* to = mappingManager->attributeProperty(Pipeline::_ElevationOffsetTo());
    if (pipeInvert) {
        from->setPropertyName(tr("Elevation From"));
        to->setPropertyName(tr("Elevation To"));
        return;
    }
    KvonApplication* app = KvonApplication::Instance();
    const Database* db = app ? app->GetActiveModelDb() : nullptr;
    const SchemaInfo* schema = db ? db->GetSchemaInfo() : nullptr;
    const auto schemaName = [schema](const std::wstring& attribute) {
        const QString text = SchemaTranslator::Translate((schema ? schema->displayName(attribute) : attribute).c_str());
        return text.isEmpty() ? QString::fromStdWString(attribute) : text;
    };
    from->setPropertyName(schemaName(Pipeline::_ElevationOffsetFrom()));
    to->setPropertyName(schemaName(Pipeline::_ElevationOffsetTo()));
}

} // namespace kvon
