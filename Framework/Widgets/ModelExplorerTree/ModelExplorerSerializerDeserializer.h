#pragma once

// Reading and writing the model explorer's tree: a structure file and a
// display-state file ("_UserConfig") for the categories and feature classes,
// and such a pair per subset, in the folder "ModelExplorer" of the model's
// unversioned data folder (paths: ModelExplorerConfigFiles.h). Reading
// builds the default tree of the schema first and lays the saved state over
// it, so classes the files lack keep their defaults and classes the schema
// lost are not shown. Main thread only.

#include <Oriv_Data/ClassTypes.h>

#include <QColor>
#include <QList>
#include <QModelIndex>
#include <QSet>
#include <QString>

class QStandardItem;
class QStandardItemModel;

namespace kvon {

class AModelExplorerItem;
class Database;
class Dom;
class KvonModel;
class ModelExplorerModel;

class ModelExplorerSerializer {
public:
    // Writes the whole tree: every subset's files on the way, then the main
    // files. False (logged) on the first failure; main files then keep
    // their previous content.
    static bool Write(QStandardItemModel* explorerModel, KvonModel* model);
    static bool CreateElementFromItem(Dom& structure, Dom& state, AModelExplorerItem* item, KvonModel* model,
                                      const QString& parentGuid);
    static bool SetElementPropertiesFromItem(Dom& structure, Dom& state, AModelExplorerItem* item,
                                             KvonModel* model, const QString& guid);
    // Deletes the files of the subsets at the indexes and of those nested in them.
    static bool RemoveSubsets(QStandardItemModel* explorerModel, KvonModel* model, const QList<QModelIndex>& indexes);
    static void CollectSubsetIndexes(QStandardItemModel* explorerModel, const QList<QModelIndex>& indexes,
                                     QSet<QPersistentModelIndex>& result);

    ModelExplorerSerializer() = delete;
};

class ModelExplorerDeserializer {
public:
    static void Read(ModelExplorerModel* explorerModel, KvonModel* model);
    // False only when a file exists and cannot be read.
    static bool CreateFromJsonConfig(QStandardItemModel* explorerModel, const QString& structurePath,
                                     const QString& statePath, KvonModel* model);
    static bool GetModelExplorerRowFromJsonElement(QList<QStandardItem*>& row, const Dom& structure, const Dom& state,
                                                   const QString& kind, KvonModel* model);
    static void CreateDefaultTree(QStandardItemModel* explorerModel, const Database* db, const QColor& color);
    // One item of each kind, which fills the row with its columns.
    static void CreateCategoryRow(QList<QStandardItem*>& row, const QString& name, const QString& className, int kind,
                                  bool visible, bool lod);
    static void CreateFeatureTypeRow(QList<QStandardItem*>& row, bool layer, const QString& className,
                                     const QString& displayName, const QColor& color, bool selectable, bool lod,
                                     bool visible, const QString& iconPath, const QString& link);
    static void CreateSubTypeRow(QList<QStandardItem*>& row, quint64 id, const QString& guid, const QString& className,
                                 const QString& prettyPrint, const QString& proposalName, const QString& filter,
                                 const QColor& color, const QString& iconPath);

    // The category of a plain class: the schema here keeps no category, so
    // every class that is neither a layer nor a point cloud shares this one.
    static const QString AssetsCategory; // "Assets"

    ModelExplorerDeserializer() = delete;
};

bool isLayerClassType(ClassType type);
int categoryKindFromName(const QString& name);

} // namespace kvon
