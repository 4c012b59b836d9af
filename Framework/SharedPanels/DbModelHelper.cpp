/*
 * Turns the current selection into named properties for the panels, together with a title, a
 * display name and a feature count for the stack. Nothing is read until a property is asked for;
 * the result is then cached until zap drops it. The current table steers the reading: a class
 * name, the pseudo table for several classes, or empty for no selection. A single building pad
 * also gets computed earthwork rows.
 */
#include "DbModelHelper.h"

#include "ModelPropertyDefinition.h"
#include "SelectionSetHelper.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/Utils/AssetUtil.h>
#include <Framework/Utils/SchemaTranslator.h>

#include <Oriv_CoreAPI/CoreModelQuantities.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/SchemaInfo.h>

#include <UIPlatform/API/LayoutManagement/SimpleViewModelProperty.h>

#include <QCoreApplication>
#include <QString>

namespace kvon {

using Platform::Properties::Property;

namespace {

const char* const kDbModelCutVolume = "CutVolume";
const char* const kDbModelFillVolume = "FillVolume";

// The earthwork rows of one selected building pad: its cut and fill in cubic
// metres, read only; none when the model cannot tell them.
void dbModelAddEarthwork(KvonDocument& doc, Database& db,
                         std::map<std::string, std::shared_ptr<IViewModelProperty>>& properties)
{
    ClassFeatureID selected;
    doc.GetSingleSelectedFeature(selected);
    double cut = 0.0, fill = 0.0;
    // The model is asked for volumes only after the selection has proved to be one valid building
    // pad; if it fails, no rows are added rather than rows of zeros.
    if (!selected.isValid() || db.GetClassType(selected.classID) != ClassType_BuildingPad || !doc.Model()
        || !api::ComputeFeatureEarthwork(*doc.Model(), selected, cut, fill))
        return;
    const auto readOnly = std::make_shared<Property>(nullptr, "readOnly", Dom(false));
    const std::pair<const char*, double> rows[] = {{kDbModelCutVolume, cut}, {kDbModelFillVolume, fill}};
    for (const auto& [name, volume] : rows)
        properties[name] = std::make_shared<SimpleViewModelProperty>(
            std::make_shared<Property>(nullptr, name, Dom(volume)), readOnly);
}

} // namespace

// These two properties are created once; a refresh changes their values and never replaces the
// objects.
DbModelHelper::DbModelHelper()
    : m_assetTag(std::make_shared<Property>(nullptr, "assetTag", Property::ReadWrite))
    , m_assetType(std::make_shared<Property>(nullptr, "assetType", Property::ReadWrite))
{
}

DbModelHelper::~DbModelHelper() = default;

std::shared_ptr<IViewModelProperty> DbModelHelper::getProperty(const std::string& name, const std::string&)
{
    // The first request after a zap reads all columns at once, and later ones are plain lookups.
    // The panel name plays no part, and an unknown column gives null.
    if (!m_properties)
        refreshData();
    const auto found = m_properties->find(name);
    return found == m_properties->end() ? nullptr : found->second;
}

bool DbModelHelper::hasData() const
{
    // No helper once the core panels are unloaded: nothing to show.
    const std::shared_ptr<SelectionSetHelper> helper = SelectionSetHelper::CurrentInstance();
    // Several classes count as no data here, so refreshData reaches its common-columns branch only
    // where an override answers otherwise.
    return helper && helper->getAvailableClassNames().size() == 1;
}

std::shared_ptr<IViewModelProperty> DbModelHelper::assetName()
{
    return getProperty(QString::fromStdWString(CityObject::_Name()).toStdString(), std::string());
}

std::string DbModelHelper::currentBaseTable()
{
    const std::shared_ptr<SelectionSetHelper> helper = SelectionSetHelper::CurrentInstance();
    // Several classes have no common base to report, so the caller gets an empty name.
    if (m_currentTable == VariousTable() || !helper)
        return {};
    return helper->baseClassName(m_currentTable);
}

void DbModelHelper::zap()
{
    m_properties.reset();
    // The table is set at once, not with the next read, because the module picks the panels by it
    // before any property is requested.
    setCurrentTable();
}

bool DbModelHelper::IsEarthworkRow(const std::string& name)
{
    return name == kDbModelCutVolume || name == kDbModelFillVolume;
}

std::string DbModelHelper::GetDisplayNameForVariousAssets()
{
    return QCoreApplication::translate("kvon::CorePanelsModule", "Various Assets").toStdString();
}

// No class gives an empty name and false, one class gives its own name, and two or more give the
// pseudo table.
bool DbModelHelper::setCurrentTable()
{
    const std::shared_ptr<SelectionSetHelper> helper = SelectionSetHelper::CurrentInstance();
    const std::vector<std::string> names = helper ? helper->getAvailableClassNames() : std::vector<std::string>();
    if (names.empty())
        m_currentTable.clear();
    else if (names.size() > 1)
        m_currentTable = VariousTable();
    else
        m_currentTable = names.front();
    return !m_currentTable.empty();
}

bool DbModelHelper::refreshData()
{
    // Set before the early return, so getProperty can always look into the map, and an empty
    // selection is not read again on each request.
    m_properties = std::make_unique<std::map<std::string, std::shared_ptr<IViewModelProperty>>>();
    m_numberOfFeatures = 0;
    if (!setCurrentTable() || !hasData())
        return false;
    const std::shared_ptr<SelectionSetHelper> helper = SelectionSetHelper::CurrentInstance();
    KvonDocument* doc = helper->doc();
    Database* db = doc && doc->Model() ? doc->Model()->Db() : nullptr;

    SelectionSetHelper::Definitions definitions;
    size_t count = 0;
    QString title;
    std::string tag;
    if (m_currentTable != VariousTable()) {
        definitions = helper->getData(m_currentTable, &count);
        const std::wstring table = QString::fromStdString(m_currentTable).toStdWString();
        bool designated = false;
        // Only a class that is its own base may take its title from the designator; a derived
        // class goes by its schema name.
        if (db && helper->baseClassName(m_currentTable) == m_currentTable) {
            const QString designator = AssetUtil::GetTranslatedDesignator(db->GetClassType(table), false, &designated);
            if (designated)
                title = designator;
        }
        if (!designated) {
            const SchemaInfo* schema = db ? db->GetSchemaInfo() : nullptr;
            const std::wstring display = schema ? schema->displayName(table) : table;
            // The tag keeps the untranslated display name while the title is translated. With a
            // designator the tag stays empty.
            tag = QString::fromStdWString(display).toStdString();
            title = SchemaTranslator::Translate(display.c_str());
        }
    } else {
        definitions = helper->getCommonData(&count);
        title = QString::fromStdString(GetDisplayNameForVariousAssets());
        tag = VariousTable();
    }
    m_numberOfFeatures = count;
    m_assetTag->setValue(Dom(tag));
    // Three features titled Road give "Road (3)"; a single one keeps the plain title.
    if (count > 1)
        title += QStringLiteral(" (%1)").arg(count);
    m_assetType->setValue(Dom(title.toStdString()));
    // If two definitions name the same column, the first one stays.
    for (const std::shared_ptr<ModelPropertyDefinition>& definition : definitions)
        m_properties->emplace(definition->getColumnName(), definition);
    // Runs after the columns are in, so a computed row replaces a column of the same name.
    if (count == 1 && doc && db)
        dbModelAddEarthwork(*doc, *db, *m_properties);
    return true;
}

} // namespace kvon
