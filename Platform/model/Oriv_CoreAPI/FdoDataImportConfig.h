#pragma once

// A data source of features read from a feature file (a table or layer of
// a Shapefile, GeoPackage, GeoJSON, ... file, or of a feature database), a
// table of a database server or a layer of a web feature service. Its
// source is "File=<path>;DataStore=<table>", a server's
// (fdo::ServerConnection::ToSource) or "FeatureServer=<url>;DataStore=<layer>".
// The import streams the source's features, reprojects their geometry from the source's
// coordinate system (the file's, else `srcCS`) into the model's, maps the
// attributes by their source expressions (SrcExprEvaluator) and inserts
// them with the data source's guid, all in one transaction.

#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <map>
#include <memory>
#include <string>

namespace fdo {
class TableDef;
struct ServerConnection;
}

namespace kvon {
namespace api {

class FdoDataImportConfig : public DataImportConfig {
public:
    // The source expression of one target attribute and its unit.
    struct SrcExpr {
        SrcExpr() = default;
        SrcExpr(std::wstring text, Unit u)
            : expression(std::move(text))
            , unit(u)
        {
        }
        std::wstring expression;
        Unit unit = UOM_None;
    };

    explicit FdoDataImportConfig(CoreModel* model);
    ~FdoDataImportConfig() override;

    // Target attribute name -> its source expression; an empty expression
    // leaves the attribute unset. Stored with the record.
    std::map<std::wstring, SrcExpr> attributeMappings;
    // The feature-store driver that read the source ("ESRI Shapefile", ...).
    std::wstring providerName;

    // How the source features are read and placed. Stored with the record.
    std::wstring sourceFilter;     // selects the source features; empty: all
    int drapeMode = 1;             // 0 not draped, 1 draped, 2 at zExpression
    bool drapeModeSet = false;     // the user chose the drape mode
    std::wstring zExpression;      // the elevation of drape mode 2
    bool clipToModelExtent = false;
    bool convertClosedPolylines = false;
    bool polylineConversionSet = false; // the user chose the conversion
    // Into a terrain-surface class: features become a grid of this cell size.
    bool convertToGrid = false;
    double gridSize = 10.0; // metres
    // Coverages: environmental impact and cost for corridor optimisation.
    bool hasCostData = false;
    int avoidanceType = 0; // 0 normal, 1 avoid, 2 avoid without soft cost
    // A hand-edited import script (FdoImportScript); empty: the mappings
    // are applied.
    std::wstring customScript;
    // The effective import script: the custom script (false), else the
    // script written from the mappings (true).
    bool getScript(std::wstring& script) const;
    // Pipelines: the mapped end heights are pipe inverts, else offsets.
    bool pipeInvert = true;

    // The source table's columns (feature id, attributes, geometry); null
    // until the source was read. `needsCoordinateSystem`: the table has
    // geometry and its source declares no coordinate system.
    const fdo::TableDef* srcTable() const { return m_srcTable.get(); }
    void setSrcTable(std::shared_ptr<const fdo::TableDef> def, bool needsCoordinateSystem = false)
    {
        m_srcTable = std::move(def);
        m_srcNeedsCS = needsCoordinateSystem;
    }
    // The source was read, holds geometry and declares no coordinate
    // system: its import needs the one chosen for it (srcCS).
    bool srcNeedsCoordinateSystem() const { return m_srcTable && m_srcNeedsCS; }
    // A record read back from the model has no source table: it is read
    // from the source file, so that the dialog offers its fields.
    void initializeForUI(ServerWorker* worker = nullptr) override;
    // False, with the import's message, when a mapping, the source filter
    // or the elevation does not compile over the source table: checked
    // before an import starts. True when the source table is not known.
    bool checkExpressions(std::wstring& error) const;
    // A new target class starts with no mapping of an attribute it lacks:
    // the import refuses such a mapping, and no page of the new class shows
    // it to be cleared. Mappings of the attributes both classes have stay.
    void setupClassTypeDefaults() override;

    // Features are reprojected, never placed.
    int getGeoLocationCapabilities() const override { return 0; }

    // The source file and table of the connection string.
    std::wstring sourceFile() const;
    std::wstring sourceDataStore() const;
    static std::wstring MakeConnectionString(const std::wstring& file, const std::wstring& dataStore);

    // A layer of a web feature service: "FeatureServer=<url>;DataStore=<layer>".
    std::wstring sourceService() const;
    static std::wstring MakeServiceConnectionString(const std::wstring& url, const std::wstring& layer);
    // The service's user name (stored with the record). Its password is
    // never stored: it is kept in memory for the running process only
    // (fdo::ServerCredentials).
    std::wstring serviceUser;
    // The database server or web feature service the source names, with
    // its table or layer and user, no password; false for a file.
    bool sourceConnection(fdo::ServerConnection& connection) const;

    // `keepExisting`: the features imported before stay (otherwise a
    // refresh replaces them). Stops, rolled back, when the progress entry of
    // the calling thread is cancelled.
    bool import(BBox2d& extent, uint64_t& added, uint64_t& updated, uint64_t& removed, bool keepExisting,
                bool silent) override;

    // A server's table, or a layer of a web feature service with a user,
    // whose password is not known in this process.
    bool needsConnectionCredentials(std::wstring& userName) const override;
    bool setConnectionCredentials(const std::wstring& userName, const std::wstring& password,
                                  std::wstring* why = nullptr, ServerWorker* worker = nullptr) override;

protected:
    void writeMapping(QJsonObject& mapping) const override;
    void readMapping(const QJsonObject& mapping) override;

private:
    std::shared_ptr<const fdo::TableDef> m_srcTable;
    bool m_srcNeedsCS = false;
};

} // namespace api
} // namespace kvon
