/*
 * Fills a sample model with point features laid out row by row on a square grid centred in the
 * sample's square. Missing standard classes are added first; then the features and the layer's
 * GeoPackage record are written in one transaction under the store lock. The undo stack is flushed
 * only after the commit.
 */
#include "SampleTrees.h"

#include "SampleModelParts.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/GeoPackage.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cmath>
#include <mutex>

namespace kvon {

bool AddSampleTrees(const QString& folder, const QString& name, const SampleModelOptions& options, int count,
                    double spacing, const std::wstring& styleId, QString* error)
{
    std::unique_ptr<Database> db = OpenSampleModelFile(folder, name, error);
    if (!db || !StandardClasses::AddMissing(*db, error))
        return false;
    const ClassID trees = db->GetClassID(L"Tree");
    if (trees < 0) {
        if (error)
            *error = QStringLiteral("The sample has no Tree class");
        return false;
    }
    // The smallest square that holds `count`: 10 trees give ceil(3.16) = 4, so rows of 4, 4 and 2.
    // The floor of 1 keeps `side` a valid divisor when `count` is 0.
    const int side = std::max(1, int(std::ceil(std::sqrt(double(count)))));
    const double x0 = options.originX + options.size / 2 - spacing * (side - 1) / 2;
    const double y0 = options.originY + options.size / 2 - spacing * (side - 1) / 2;
    bool ok = true;
    {
        CityObject row(db.get(), trees);
        // One transaction for them all.
        std::unique_lock<std::recursive_mutex> lock(db->StoreLock());
        const fdo::Database& w = db->WriterConnection();
        if (!w.Exec("BEGIN IMMEDIATE")) {
            if (error)
                *error = QString::fromStdWString(w.LastError());
            return false;
        }
        for (int i = 0; ok && i < count; ++i) {
            const double x = x0 + spacing * (i % side), y = y0 + spacing * (i / side);
            GeometryBuffer g(1, GeometryBuffer::Dim_XYZ, false);
            g.SetGeometryType(GeometryBuffer::GT_Point);
            g.MoveTo(x, y, SampleModelElevation(options, x, y));
            row.setGeometryBuffer(g);
            row.set(CityObject::_Name(), QStringLiteral("Tree %1").arg(i + 1).toStdWString());
            row.set(CityFeature::_ManualStyle(), styleId);
            // A failed insert ends the loop and, through `ok`, skips both the layer update and the
            // COMMIT, so the ROLLBACK drops the trees already added.
            ok = row.insert() > 0;
        }
        ok = ok && GeoPackage::UpdateLayerInfo(w, L"Tree");
        if (!(ok && w.Exec("COMMIT"))) {
            if (error)
                *error = QStringLiteral("Cannot add the sample trees: %1").arg(QString::fromStdWString(w.LastError()));
            w.Exec("ROLLBACK");
            return false;
        }
    }
    return db->FlushUndoStack();
}

} // namespace kvon
