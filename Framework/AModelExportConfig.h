#pragma once

// The settings of one export of the open model to model files: which layers
// go into which target file, the target coordinate system, the offset, the
// region and the format options. The export dialog and the document's export
// preparation read and write the members directly; recent exports are kept
// as JSON (to / from) and made again by kind (Create).

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Math/Vec.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class Database;
class Dom;
class SRSCoordSys;

class AModelExportConfig : public QObject {
public:
    // Stored in files: the numbers must not change.
    enum Type : int { MovraFile = 0, VexoFile = 1, ObjFile = 2, DaeFile = 3 };

    virtual Type type() const = 0;
    // Without the leading dot.
    virtual QStringList supportedExtensions() const = 0;
    // With the leading dot.
    virtual QString defaultExtension() const = 0;
    virtual QString fileFilter() const = 0;

    // 1: the Vexo kind; 0, 2 and 3: the 3-D model file kind; else null.
    static std::shared_ptr<AModelExportConfig> Create(Type type);

    // Every member of `other` (the coordinate system shared); the kind stays.
    virtual void copyFrom(const std::shared_ptr<AModelExportConfig>& other);
    // Layers are stored by name and found again in `db` by name: a layer
    // that is gone is dropped. Entries of `m_files` are only added or
    // replaced, never removed.
    virtual void from(const Dom& value, Database* db);
    virtual void to(Dom& value, Database* db) const;
    virtual bool isValid() const;

    // Target file name -> ids of the layers exported into it.
    std::map<std::wstring, std::vector<int64_t>> m_files;
    std::shared_ptr<SRSCoordSys> m_srs;
    Vec3d m_offset{0.0, 0.0, 0.0};
    GeometryBuffer m_boundary{8, 1, false};
    bool m_ignoreTextures = false;
    bool m_optimizeMesh = true;
    bool m_latestFormat = false;
    int32_t m_anchor = 2;
    bool m_exportEntireModel = false;
    bool m_oneFile = true;
};

} // namespace kvon
