#pragma once

// The feature classes every new model starts with: the markup class, the
// classes the shipped draw tools draw into, with the columns those tools and
// the markup featurizer write, and the classes imported files are named in
// (terrain and image rasters, point clouds). Every feature class keeps the
// data source its features came from, and every drawn one its further
// attributes (CityFeature::_ExtendedAttributes, a JSON object). Also the schema's mapping of standard
// class names to class types, for names a model may not hold.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <Oriv_FeatureStore/ColumnDef.h>

#include <QString>

#include <string>
#include <vector>

namespace kvon {

class Database;

class StandardClasses {
public:
    struct Class {
        std::wstring name;
        ClassType type;
        std::vector<fdo::ColumnDef> columns;
    };

    // "Markup" first, then the drawn feature classes.
    static const std::vector<Class>& List();

    // The building-pad class of a model made for building-pad design (not
    // in List(): New Model adds it, models made before have none): a pad's
    // outline is its 3-D polygon at its elevation, its grading the JSON text
    // in "Grading".
    static const Class& BuildingPadClass();

    // Adds every class of List() whose name the database lacks; a class of
    // that name already there is kept as it is. Not an undo step. False, with
    // `error`, when a class cannot be added.
    static bool AddMissing(Database& db, QString* error = nullptr);
    // The first class of the type, adding the standard one (or a site-design
    // class: right of way, parcel, easement, parking area; or the
    // building-pad class) when the model has none. Not an undo step. -1, with
    // `error`, when there is none and it cannot be added.
    static ClassID EnsureClassOfType(Database& db, ClassType type, QString* error = nullptr);

    // Models made before every feature class kept its features' data source
    // lack that column (and, in raster and point-cloud classes, the file
    // column; in drawn ones, the further attributes): the check only reads; the step adds them to every standard
    // class of the model (its name and type) on a closed model file (the
    // undo journal's triggers and session must see the tables whole). False,
    // with `error`, when the file cannot be changed; nothing changed then.
    static bool SourceColumnsNeedUpgrade(const std::wstring& dbPath);
    static bool UpgradeSourceColumns(const std::wstring& dbPath, QString* error = nullptr);

    // The class type the schema gives a standard class name, also for
    // design-geometry classes that are not in List(); ClassType_Unknown for
    // any other name.
    static ClassType SchemaClassType(const std::wstring& className);
};

} // namespace kvon
