#pragma once

// Feature values between the stored system of a geographic model and its
// metric frame (MetricFrame): the geometry blob and the extent columns
// MinX..MaxY of rows, spatial filters and what an undo or the version
// store reports. Used where
// rows cross the store's boundary (DatabaseTable, the journal's reports).

#include <Oriv_Data/IDiffReadCallback.h>

#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_FeatureStore/Row.h>
#include <Oriv_Platform/Math/BBox.h>

namespace kvon {

class MetricFrame;
struct DiffStat;

class FrameConversion {
public:
    // A geometry blob (GeoPackage geometry) in place, keeping its SRS id.
    // An empty or null value is left as it is; false when it does not read
    // or convert (it is then left as it is).
    static bool BlobToFrame(const MetricFrame& frame, fdo::Value& blob);
    static bool BlobToStored(const MetricFrame& frame, fdo::Value& blob);

    // The place a design definition's geometry JSON is anchored at (its
    // vertices are metres from there), for the file.
    static bool DesignGeometryToStored(const MetricFrame& frame, fdo::Value& json);
    static const std::wstring& DesignGeometryColumn();

    // The row's geometry and a design definition's anchor, and its extent: taken from the converted geometry,
    // else the converted box. Columns the row lacks are left alone.
    static void RowToFrame(const MetricFrame& frame, fdo::Row& row);
    // The rows and the extent of an undo, redo or checkout.
    static void DiffToFrame(const MetricFrame* frame, DiffStat& diff);

    // Hands what the version store reports on to `reader`, rows in the frame.
    class DiffReader : public IDiffReadCallback {
    public:
        DiffReader(const MetricFrame& frame, IDiffReadCallback& reader) : m_frame(frame), m_reader(reader) {}
        bool Feature(const fdo::Row& row) override;
        bool StartDiff() override { return m_reader.StartDiff(); }
        bool FileFrom(const std::wstring& path) override { return m_reader.FileFrom(path); }
        bool FileTo(const std::wstring& path) override { return m_reader.FileTo(path); }
        bool ContentRow(const std::string& row) override { return m_reader.ContentRow(row); }
        bool EndDiff() override { return m_reader.EndDiff(); }
        bool BeginConflictMine(const std::wstring& className) override { return m_reader.BeginConflictMine(className); }
        bool BeginConflictBase() override { return m_reader.BeginConflictBase(); }
        bool BeginConflictTheir() override { return m_reader.BeginConflictTheir(); }
        bool EndConflict() override { return m_reader.EndConflict(); }
        bool BeginClass(const std::wstring& className) override { return m_reader.BeginClass(className); }
        bool Feature(DiffMode mode, const fdo::Row& row) override;
        bool EndClass() override { return m_reader.EndClass(); }

    private:
        const MetricFrame& m_frame;
        IDiffReadCallback& m_reader;
    };

    // Spatial filters given in the frame, for the stored rows.
    class FilterMapper : public fdo::Expression::SpatialMapper {
    public:
        explicit FilterMapper(const MetricFrame& frame) : m_frame(frame) {}
        bool mapBox(BBox2d& box) const override;
        bool mapGeometry(fdo::Value& blob) const override;

    private:
        const MetricFrame& m_frame;
    };
};

} // namespace kvon
