/*
 * Binds the feature themes of a view to the rows of a theming model. setModel picks up the view's
 * theme collection and the classes that can be themed; the other methods reach that collection
 * through themings() and do without it once the view is gone. A change goes to the collection
 * first, then to the rows, and updateVisualization then has the tiles of the affected class made
 * again. Files and undo steps are written after that, by ThemingsSerializer and the base class.
 * Call setModel before anything that adds or changes themes.
 */
#include "ThemingModel.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Utils/SchemaTranslator.h>

#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_CoreAPI/ThemingFactory.h>
#include <Oriv_CoreAPI/ThemingItem.h>
#include <Oriv_CoreAPI/Themings.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/SchemaInfo.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <map>
#include <set>

#include "ThemingsSerializer.h"

namespace kvon {

ThemingModel::ThemingModel(QObject* parent) : AThemingModel(parent)
{
    // Without an application object there is no units signal to follow, and the model works
    // without it.
    if (KvonApplication* app = KvonApplication::Instance())
        connect(app, &KvonApplication::UnitsChanged, this, &ThemingModel::onUnitsChanged);
}

ThemingModel::~ThemingModel()
{
    api::ThemingFactory::Instance().GetCache().clear();
}

std::shared_ptr<api::Themings> ThemingModel::themings() const
{
    // The model holds the collection weakly, so this gives null once its owner has let go of it.
    // Callers lock once and keep the result for the whole method.
    return m_themings.lock();
}

ThemingType ThemingModel::themingType() const
{
    return ThemingType_Feature;
}

std::wstring ThemingModel::getThemingFile() const
{
    return L"Thematics.json";
}

std::wstring ThemingModel::getThemingSubDirName() const
{
    return L"Feature";
}

// Clears the collection of the view being left unless the new view shares it, then rebuilds the
// list of classes from the new database. A null view leaves both the collection and the list
// empty.
void ThemingModel::setModel(KvonView* v)
{
    // The view that is left draws none of this document's themes.
    if (const auto previous = themings(); previous && (!v || v->getThemings() != previous))
        previous->clear();
    m_themings = v ? v->getThemings() : nullptr;
    m_themeableTables.clear();
    if (const Database* db = v ? v->Db() : nullptr)
        for (ClassID id : db->GetAllClassIDs())
            // The classes listed to the user are the ones that can be themed.
            if (IsListedFeatureClassType(db->GetClassType(id)))
                m_themeableTables.push_back(id);
    // The base class comes last, so a call it makes to an overridden method already meets the new
    // collection and class list.
    AThemingModel::setModel(v);
}

bool ThemingModel::themingPossible() const
{
    const Database* db = view() ? view()->Db() : nullptr;
    if (!db)
        return false;
    // Stops at the first class that holds a feature. The class list dates from setModel, but
    // emptiness is queried on each call, so a class filled later counts at once.
    for (ClassID table : m_themeableTables)
        if (!DatabaseTable(db, table).queryIsEmpty())
            return true;
    return false;
}

void ThemingModel::getThemes(const std::function<bool(const Theme&)>& f) const
{
    const auto collection = themings();
    if (!collection)
        return;
    // The callback returns false to end the walk early.
    for (const auto& item : collection->getThemes())
        if (!f(item))
            return;
}

QModelIndex ThemingModel::addTheme(const Theme& theme, bool updateVisualizationFlag, bool saveFlag)
{
    const auto item = std::dynamic_pointer_cast<api::ThemingItem>(theme);
    const auto collection = themings();
    // Themes of another kind are refused with an invalid index, before the collection or the rows
    // are touched.
    if (!item || !collection)
        return QModelIndex();
    collection->addTheme(item);
    const QModelIndex row = addThemeToModel(theme, saveFlag);
    if (updateVisualizationFlag)
        updateVisualization(item.get());
    return row;
}

void ThemingModel::removeTheme(const QModelIndex& index, bool undo)
{
    ThemingModelItem* row = themeItem(index);
    if (!row)
        return;
    // This copy keeps the theme alive: removeRow destroys the row, and the theme is still needed
    // for the redraw and for removing its file.
    const Theme theme = row->theme();
    if (const auto collection = themings())
        collection->removeTheme(theme->id());
    removeRow(index.row());
    // Runs after the collection has dropped the theme, so the new tiles are coloured without it.
    updateVisualization(theme.get());
    ThemingsSerializer::Remove(theme.get(), document(), getThemingSubDirName());
    // A caller removing several themes passes false and records one step for the lot itself.
    if (undo)
        commitUndoOp(QStringLiteral("Remove theme"));
}

void ThemingModel::removeThemeByName(const QString& name)
{
    for (int i = 0; i < rowCount(); ++i)
        if (QString::compare(index(i, 0).data(Qt::EditRole).toString(), name, Qt::CaseSensitive) == 0) {
            removeTheme(index(i, 0), true);
            // Stops at the first match, since the removal has shifted the rows that the loop is
            // counting.
            return;
        }
}

bool ThemingModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    ThemingModelItem* row = themeItem(index);
    if (row && role == Qt::CheckStateRole) {
        // Any nonzero state enables the theme: Qt::Checked is 2, Qt::Unchecked is 0.
        enableTheme(row, value.toInt() != 0);
        return AThemingModel::setData(index, value, role);
    }
    return AThemingModel::setData(index, value, role);
}

QVariant ThemingModel::data(const QModelIndex& index, int role) const
{
    if (role == ThemingRole_TypeText)
        if (ThemingModelItem* row = themeItem(index))
            if (const auto item = std::dynamic_pointer_cast<api::ThemingItem>(row->theme())) {
                const Database* db = view() ? view()->Db() : nullptr;
                const SchemaInfo* schema = db ? db->GetSchemaInfo() : nullptr;
                const std::wstring name = item->className();
                // Without a schema the class name itself is what gets translated.
                const std::wstring shown = schema ? schema->displayName(name) : name;
                return SchemaTranslator::Translate(shown.c_str());
            }
    return AThemingModel::data(index, role);
}

// Passes a theme change on to the highlighting and then to the tiles. A null theme, or one that is
// not a ThemingItem, gives class -1, which further down stands for the themed classes of the
// collection.
void ThemingModel::updateVisualization(const api::ATheme* theme) const
{
    const auto* item = dynamic_cast<const api::ThemingItem*>(theme);
    const ClassID classId = item ? item->classNumber() : ClassID(-1);
    KvonView* v = view();
    if (!v)
        return;
    if (const auto highlighting = v->getHighlightingManager())
        highlighting->featuresChanged(classId);

    // The tiles take the theme colours as they are made: the view's mesh
    // source asks the collection, and the tiles of the themed class are made
    // again (of every themed class for the kind's default).
    BrivoGraphicsContext* gc = v->graphicsContext();
    const auto source = gc ? std::dynamic_pointer_cast<TileMeshGenerator>(gc->tileMeshSource()) : nullptr;
    const auto collection = themings();
    if (!source || !collection || !v->Model() || !v->Db())
        return;
    // The provider outlives this call inside the mesh source. A weak reference keeps it from
    // holding the collection alive; when the collection is gone it returns false and sets no
    // colour.
    std::weak_ptr<api::Themings> weak = collection;
    source->setFeatureColorProvider([weak](ClassID cls, int64_t id, Color& color) {
        const auto themes = weak.lock();
        return themes && themes->featureColor(cls, id, color);
    });
    std::set<ClassID> classes;
    if (classId >= 0)
        classes.insert(classId);
    else
        classes = collection->themedClasses();
    std::map<short, std::vector<BBox2d>> areas;
    for (ClassID cls : classes) {
        const BBox2d box = DatabaseTable(v->Db(), cls).queryExtent();
        // A class without an extent has no tiles to make. With classes 5 and 9 themed and 9 empty,
        // areas holds 5 alone; if both are empty, Generate is not called.
        if (!box.isEmpty())
            areas[cls].push_back(box);
    }
    if (!areas.empty())
        v->Model()->Generate(&areas, false, false, false, false);
}

void ThemingModel::swapPriority(const QModelIndex& first, const QModelIndex& second)
{
    ThemingModelItem* a = themeItem(first);
    ThemingModelItem* b = themeItem(second);
    const auto collection = themings();
    if (!a || !b || !collection)
        return;
    const auto ia = std::dynamic_pointer_cast<api::ThemingItem>(a->theme());
    const auto ib = std::dynamic_pointer_cast<api::ThemingItem>(b->theme());
    if (!ia || !ib)
        return;
    collection->swapPriorities(ia->id(), ib->id());
    // One redraw covers both themes because they share the class. Themes of different classes do
    // not compete for the same features, so their swap changes no colour.
    if (ia->classNumber() == ib->classNumber())
        updateVisualization(ia.get());
}

bool ThemingModel::ensureUniqueName(std::wstring& name) const
{
    const auto collection = themings();
    // With no collection there is nothing to clash with: the name stays as given and counts as
    // unique.
    return collection ? collection->ensureUniqueName(name) : true;
}

uint32_t ThemingModel::maxPriority() const
{
    const auto collection = themings();
    return collection ? collection->maxPriority() : 0;
}

void ThemingModel::clearData()
{
    if (const auto collection = themings())
        collection->clear();
    api::ThemingFactory::Instance().GetCache().clear();
}

void ThemingModel::updateTheme(const QModelIndex& index, bool updateVisualizationFlag, bool saveFlag)
{
    ThemingModelItem* row = themeItem(index);
    if (!row)
        return;
    const auto item = std::dynamic_pointer_cast<api::ThemingItem>(row->theme());
    // Subsets are found through the model explorer, which keeps their filters;
    // until a subset is found its theme keeps the filter it was made with.
    if (item && item->isSubsetTheme())
        return;
    if (const auto collection = themings())
        if (item) {
            collection->updateTheme(item);
            // The collection hears of the change before the base class carries on with the update.
            collection->onFeaturesChanged(item->classNumber());
        }
    AThemingModel::updateTheme(index, updateVisualizationFlag, saveFlag, true);
}

// The themes of the class are computed again at once, so the tiles made for
// the change take the new buckets.
void ThemingModel::onFeaturesChanged(ClassID classID)
{
    if (const auto collection = themings()) {
        collection->onFeaturesChanged(classID);
        collection->updateClass(classID);
    }
}

void ThemingModel::onFeatureChanged(ClassID classID, int64_t featID)
{
    if (const auto collection = themings()) {
        collection->onFeatureChanged(classID, featID);
        // Even a single changed feature updates the whole class, since its value can move the
        // ranges that the other features are sorted into.
        collection->updateClass(classID);
    }
}

void ThemingModel::onUnitsChanged()
{
    refreshDisplayUnits();
}

} // namespace kvon
