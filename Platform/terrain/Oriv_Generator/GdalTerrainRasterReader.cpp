#include "GdalTerrainRasterReader.h"

#include <Oriv_FeatureStore/GdalRegistration.h>

#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Services/Progress.h>

#include <cpl_error.h>
#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace kvon {

namespace {

// Elevation formats that stand on their own. Virtual rasters and web
// service descriptions are left out: they would read files outside the
// model's folder or go to the network on the model's say-so.
const char* const kTerrainRasterDrivers[] = {"GTiff", "AAIGrid", "GRASSASCIIGrid", "USGSDEM", "SRTMHGT",
                                             "DTED",  "EHdr",    "ENVI",           "XYZ",     "GSAG",
                                             "GSBG",  "GS7BG",   "BT",             "ISG",     nullptr};

// Lattice nodes along a side, at most: the ground asks for about
// MaxGroundCells. Bounds the memory of a read whatever the raster's size.
constexpr int64_t kTerrainRasterMaxNodes = 2049;
// Raster cells along a side of the buffer read at once, at most.
constexpr int kTerrainRasterMaxBuffer = 4096;
// Cells of a raster, at most (65536 x 65536): a header may claim any size,
// and a format read line by line would scan all of them.
constexpr int64_t kTerrainRasterMaxCells = int64_t(1) << 32;

// Formats that store each cell as text (at least one byte a cell) or as a
// raw binary value (at least its type's size): a header claiming more cells
// than the files hold is damaged or hostile.
bool terrainRasterIsText(const char* driver)
{
    for (const char* name : {"AAIGrid", "GRASSASCIIGrid", "USGSDEM", "XYZ", "GSAG", "ISG"})
        if (std::strcmp(driver, name) == 0)
            return true;
    return false;
}

bool terrainRasterIsRaw(const char* driver)
{
    for (const char* name : {"EHdr", "ENVI", "BT", "GSBG", "GS7BG", "SRTMHGT", "DTED"})
        if (std::strcmp(driver, name) == 0)
            return true;
    return false;
}

// The bytes of the dataset's files together.
int64_t terrainRasterFileBytes(GDALDatasetH dataset)
{
    int64_t total = 0;
    char** files = GDALGetFileList(dataset);
    for (char** f = files; f && *f; ++f) {
        VSIStatBufL stat;
        if (VSIStatL(*f, &stat) == 0)
            total += int64_t(stat.st_size);
    }
    CSLDestroy(files);
    return total;
}

// GDAL's messages become the reason given to the caller instead of going to
// standard error; the handler stack is per thread.
class TerrainRasterErrors {
public:
    TerrainRasterErrors()
    {
        CPLPushErrorHandler(CPLQuietErrorHandler);
        CPLErrorReset();
    }
    ~TerrainRasterErrors() { CPLPopErrorHandler(); }
    TerrainRasterErrors(const TerrainRasterErrors&) = delete;
    TerrainRasterErrors& operator=(const TerrainRasterErrors&) = delete;

    static std::wstring last(const wchar_t* fallback)
    {
        const char* message = CPLGetLastErrorMsg();
        return message && *message ? Utf8ToW(message) : std::wstring(fallback);
    }
};

} // namespace

struct GdalTerrainRasterReader::Impl {
    GDALDatasetH dataset = nullptr;
    int width = 0, height = 0;
    double toGeo[6] = {0, 1, 0, 0, 0, 1};
    double toPixel[6] = {0, 1, 0, 0, 0, 1};
    // Null: the raster is in the model's system.
    std::shared_ptr<SRSTransform> toRaster, toModel;
    BBox2d extent;
    double cellX = 0.0, cellY = 0.0;
    std::wstring name; // the file's, for the progress entry
    std::wstring wkt;  // the raster's own coordinate system; empty: none

    // The heights on the lattice, row by row; NaN outside the raster.
    Vec2d origin;
    double step = 1.0;
    int64_t nx = 0, ny = 0;
    std::vector<double> z;

    ~Impl() { close(); }

    void close()
    {
        if (dataset)
            GDALClose(dataset);
        dataset = nullptr;
    }

    Vec2d geo(double pixel, double line) const
    {
        return Vec2d(toGeo[0] + pixel * toGeo[1] + line * toGeo[2], toGeo[3] + pixel * toGeo[4] + line * toGeo[5]);
    }

    bool readWindow(const BBox2d& area, std::wstring& error);
};

GdalTerrainRasterReader::GdalTerrainRasterReader() : d(std::make_unique<Impl>()) {}

GdalTerrainRasterReader::~GdalTerrainRasterReader() = default;

const BBox2d& GdalTerrainRasterReader::extent() const
{
    return d->extent;
}

std::wstring GdalTerrainRasterReader::coordSysWkt() const
{
    return d->wkt;
}

double GdalTerrainRasterReader::cellSize() const
{
    return std::min(d->cellX, d->cellY);
}

bool GdalTerrainRasterReader::open(const std::wstring& path, const std::shared_ptr<SRSCoordSys>& modelSystem,
                         std::wstring& error)
{
    d = std::make_unique<Impl>();
    d->name = path.substr(path.find_last_of(L'/') == std::wstring::npos ? 0 : path.find_last_of(L'/') + 1);
    GdalRegisterOnce();
    TerrainRasterErrors errors;
    d->dataset = GDALOpenEx(ToUtf8(path).c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR,
                            kTerrainRasterDrivers, nullptr, nullptr);
    if (!d->dataset) {
        error = TerrainRasterErrors::last(L"not an elevation raster");
        return false;
    }
    d->width = GDALGetRasterXSize(d->dataset);
    d->height = GDALGetRasterYSize(d->dataset);
    if (GDALGetRasterCount(d->dataset) < 1 || d->width < 1 || d->height < 1) {
        error = L"the raster has no cells";
        return false;
    }
    // Checked before any cell is read: GDAL reads what the header claims.
    const int64_t cells = int64_t(d->width) * int64_t(d->height);
    const std::wstring claimed = L"the raster claims " + std::to_wstring(d->width) + L" x "
                                 + std::to_wstring(d->height) + L" cells";
    if (cells > kTerrainRasterMaxCells) {
        error = claimed + L", more than the " + std::to_wstring(kTerrainRasterMaxCells) + L" a terrain raster may have";
        return false;
    }
    const char* driver = GDALGetDriverShortName(GDALGetDatasetDriver(d->dataset));
    const int64_t cellBytes = !driver ? 0
                              : terrainRasterIsText(driver)
                                  ? 1
                                  : terrainRasterIsRaw(driver)
                                        ? std::max(1, GDALGetDataTypeSizeBytes(GDALGetRasterDataType(
                                                          GDALGetRasterBand(d->dataset, 1))))
                                        : 0;
    if (cellBytes > 0) {
        const int64_t bytes = terrainRasterFileBytes(d->dataset);
        if (cells > bytes / cellBytes) {
            error = claimed + L" but its files hold only " + std::to_wstring(bytes) + L" bytes";
            return false;
        }
    }
    if (GDALGetGeoTransform(d->dataset, d->toGeo) != CE_None) {
        error = L"the raster has no georeferencing";
        return false;
    }
    if (!GDALInvGeoTransform(d->toGeo, d->toPixel)) {
        error = L"the raster's georeferencing is degenerate";
        return false;
    }
    const char* wkt = GDALGetProjectionRef(d->dataset);
    if (wkt)
        d->wkt = Utf8ToW(wkt);
    if (modelSystem && wkt && *wkt) {
        const std::shared_ptr<SRSCoordSys> own = SRSCoordSys::Create(Utf8ToW(wkt));
        if (!own) {
            error = L"its coordinate system is unknown";
            return false;
        }
        if (!own->IsEquivalent(*modelSystem)) {
            d->toRaster = SRSTransform::Create(modelSystem, own);
            d->toModel = SRSTransform::Create(own, modelSystem);
            if (!d->toRaster || !d->toModel) {
                error = L"its coordinate system " + own->GetName() + L" has no transformation into the model's";
                return false;
            }
            if (d->toRaster->IsIdentity() || d->toModel->IsIdentity()) {
                d->toRaster.reset();
                d->toModel.reset();
            }
        }
    }
    BBox2d box;
    for (const Vec2d& corner : {Vec2d(0, 0), Vec2d(d->width, 0), Vec2d(0, d->height), Vec2d(d->width, d->height)})
        box.extend(d->geo(corner.x, corner.y));
    if (d->toModel && !d->toModel->Transform(box)) {
        error = L"its area cannot be transformed into the model's coordinate system";
        return false;
    }
    if (box.isEmpty() || !std::isfinite(box.min.x) || !std::isfinite(box.min.y) || !std::isfinite(box.max.x)
        || !std::isfinite(box.max.y)) {
        error = L"the raster has no area";
        return false;
    }
    d->extent = box;
    d->cellX = box.size().x / d->width;
    d->cellY = box.size().y / d->height;
    if (!(d->cellX > 0.0) || !(d->cellY > 0.0)) {
        error = L"the raster has no area";
        return false;
    }
    return true;
}

bool GdalTerrainRasterReader::heightRange(double& minimum, double& maximum, std::wstring& error)
{
    GDALRasterBandH band = d->dataset ? GDALGetRasterBand(d->dataset, 1) : nullptr;
    if (!band) {
        error = L"the raster is not open";
        return false;
    }
    // Exact, not from overviews: a proposed range that misses a peak would
    // leave it uncoloured. Nodata cells are left out by GDAL.
    double range[2] = {NAN, NAN};
    CPLErrorReset();
    if (GDALComputeRasterMinMax(band, FALSE, range) != CE_None || !std::isfinite(range[0]) || !std::isfinite(range[1])) {
        error = TerrainRasterErrors::last(L"it has no heights");
        return false;
    }
    int hasScale = 0, hasOffset = 0;
    double scale = GDALGetRasterScale(band, &hasScale);
    double offset = GDALGetRasterOffset(band, &hasOffset);
    if (!hasScale || !std::isfinite(scale) || scale == 0.0)
        scale = 1.0;
    if (!hasOffset || !std::isfinite(offset))
        offset = 0.0;
    minimum = std::min(range[0] * scale, range[1] * scale) + offset;
    maximum = std::max(range[0] * scale, range[1] * scale) + offset;
    return true;
}

bool GdalTerrainRasterReader::read(const BBox2d& area, double step, std::wstring& error)
{
    d->z.clear();
    d->nx = d->ny = 0;
    if (!d->dataset) {
        error = L"the raster is not open";
        return false;
    }
    const BBox2d part(Vec2d(std::max(area.min.x, d->extent.min.x), std::max(area.min.y, d->extent.min.y)),
                      Vec2d(std::min(area.max.x, d->extent.max.x), std::min(area.max.y, d->extent.max.y)));
    if (part.isEmpty() || !(step > 0.0) || !std::isfinite(step)) {
        d->close();
        return true;
    }
    d->step = step;
    const bool ok = d->readWindow(part, error);
    d->close();
    if (!ok)
        d->z.clear();
    return ok;
}

bool GdalTerrainRasterReader::Impl::readWindow(const BBox2d& area, std::wstring& error)
{
    // The lattice over the area, in model coordinates.
    const Vec2d size = area.size();
    step = std::max(step, std::max(size.x, size.y) / double(kTerrainRasterMaxNodes - 1));
    origin = area.min;
    nx = std::max<int64_t>(2, int64_t(std::ceil(size.x / step)) + 1);
    ny = std::max<int64_t>(2, int64_t(std::ceil(size.y / step)) + 1);
    const size_t count = size_t(nx * ny);
    std::vector<double> gx(count), gy(count), gz(count, 0.0);
    for (int64_t j = 0; j < ny; ++j)
        for (int64_t i = 0; i < nx; ++i) {
            gx[size_t(j * nx + i)] = origin.x + double(i) * step;
            gy[size_t(j * nx + i)] = origin.y + double(j) * step;
        }
    if (toRaster && !toRaster->TransformPoints(gx.data(), gy.data(), gz.data(), count)) {
        // Points that failed keep model coordinates: mark them outside.
        for (size_t n = 0; n < count; ++n) {
            Vec3d p(origin.x + double(n % size_t(nx)) * step, origin.y + double(n / size_t(nx)) * step, 0.0);
            if (!toRaster->Transform(p))
                gx[n] = gy[n] = NAN;
        }
    }

    // The nodes in raster cells, and the window of cells they need.
    std::vector<double> px(count, NAN), py(count, NAN);
    double p0 = INFINITY, p1 = -INFINITY, l0 = INFINITY, l1 = -INFINITY;
    for (size_t n = 0; n < count; ++n) {
        if (!std::isfinite(gx[n]) || !std::isfinite(gy[n]))
            continue;
        const double p = toPixel[0] + gx[n] * toPixel[1] + gy[n] * toPixel[2];
        const double l = toPixel[3] + gx[n] * toPixel[4] + gy[n] * toPixel[5];
        if (!(p >= 0.0 && p <= width && l >= 0.0 && l <= height))
            continue;
        px[n] = p;
        py[n] = l;
        p0 = std::min(p0, p);
        p1 = std::max(p1, p);
        l0 = std::min(l0, l);
        l1 = std::max(l1, l);
    }
    if (!(p0 <= p1) || !(l0 <= l1))
        return true; // the lattice misses every cell

    // Read one cell of every k (GDAL's nearest of each run of k), k the
    // cells per lattice step, over a window of whole runs.
    const auto window = [](double from, double to, int cells, double cellSize, double latticeStep, int& first,
                           int& span, int& k, int& bufferCells) {
        // 64 bits: a header may claim close to 2^31 cells along a side.
        int64_t runs = std::clamp<int64_t>(int64_t(std::floor(latticeStep / cellSize)), 1, cells);
        int64_t start = std::clamp<int64_t>(int64_t(std::floor(from)) - 1, 0, cells - 1);
        const int64_t end = std::clamp<int64_t>(int64_t(std::ceil(to)) + 1, start + 1, cells);
        runs = std::min(runs, end - start);
        int64_t buffer = (end - start + runs - 1) / runs;
        if (buffer > kTerrainRasterMaxBuffer) {
            runs = (end - start + kTerrainRasterMaxBuffer - 1) / kTerrainRasterMaxBuffer;
            buffer = (end - start + runs - 1) / runs;
        }
        if (start + buffer * runs > cells) { // whole runs: move back from the raster's end
            start = std::max<int64_t>(0, cells - buffer * runs);
            if (start + buffer * runs > cells)
                buffer = cells / runs;
        }
        first = int(start);
        k = int(runs);
        bufferCells = int(buffer);
        span = int(buffer * runs);
    };
    int x0, xSpan, kx, bx, y0, ySpan, ky, by;
    window(p0, p1, width, cellX, step, x0, xSpan, kx, bx);
    window(l0, l1, height, cellY, step, y0, ySpan, ky, by);
    if (bx < 1 || by < 1)
        return true;
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    std::vector<double> cells(size_t(bx) * size_t(by));
    {
        // A row of blocks at a time (the buffer rows whose cells it holds),
        // dropped from GDAL's cache once read: a decimated read touches
        // every block, and the cache would otherwise keep up to its limit.
        int blockX = 0, blockY = 0;
        GDALGetBlockSize(band, &blockX, &blockY);
        blockY = std::max(1, blockY);
        const auto blockOf = [&](int r) { return (y0 + r * ky + ky / 2) / blockY; };
        TerrainRasterErrors errors;
        // A large raster takes a while: it shows, nested under the work
        // that needs it, and stops when that work is cancelled.
        Progress progress(L"Reading the terrain raster " + name, by, true, true);
        for (int r = 0, rows = 1; r < by; r += rows) {
            if (!progress.updateValue(r)) {
                error = L"its reading was cancelled";
                return false;
            }
            for (rows = 1; r + rows < by && blockOf(r + rows) == blockOf(r);)
                ++rows;
            if (GDALRasterIO(band, GF_Read, x0, y0 + r * ky, xSpan, rows * ky, cells.data() + size_t(r) * size_t(bx), bx,
                             rows, GDT_Float64, 0, 0)
                != CE_None) {
                error = TerrainRasterErrors::last(L"its cells cannot be read");
                return false;
            }
            GDALFlushRasterCache(band);
        }
    }
    int hasNoData = 0, hasScale = 0, hasOffset = 0;
    const double noData = GDALGetRasterNoDataValue(band, &hasNoData);
    double scale = GDALGetRasterScale(band, &hasScale);
    double offset = GDALGetRasterOffset(band, &hasOffset);
    if (!hasScale || !std::isfinite(scale) || scale == 0.0)
        scale = 1.0;
    if (!hasOffset || !std::isfinite(offset))
        offset = 0.0;
    double sum = 0.0;
    size_t valid = 0;
    for (double& c : cells) {
        if (!std::isfinite(c) || (hasNoData && c == noData)) {
            c = NAN;
            continue;
        }
        c = c * scale + offset;
        sum += c;
        ++valid;
    }
    if (valid == 0) {
        error = L"it has no heights where the model lies";
        return false;
    }
    // Gaps as in an elevation grid: the nearest height of the column, else the mean.
    const double mean = sum / double(valid);
    const auto cellAt = [&](int i, int j) -> double& { return cells[size_t(j) * size_t(bx) + size_t(i)]; };
    for (int i = 0; i < bx; ++i)
        for (int j = 0; j < by; ++j) {
            double& c = cellAt(i, j);
            if (!std::isnan(c))
                continue;
            c = mean;
            for (int k = 1; k < by; ++k) {
                if (j >= k && !std::isnan(cellAt(i, j - k))) {
                    c = cellAt(i, j - k);
                    break;
                }
                if (j + k < by && !std::isnan(cellAt(i, j + k))) {
                    c = cellAt(i, j + k);
                    break;
                }
            }
        }

    // Bilinear between the centres of the cells read: buffer cell i holds
    // raster cell first + i k + k/2 (GDAL's nearest of the block).
    z.assign(count, NAN);
    for (size_t n = 0; n < count; ++n) {
        if (std::isnan(px[n]))
            continue;
        const double u = std::clamp((px[n] - x0 - kx / 2 - 0.5) / kx, 0.0, double(bx - 1));
        const double v = std::clamp((py[n] - y0 - ky / 2 - 0.5) / ky, 0.0, double(by - 1));
        const int i = std::min(int(u), std::max(bx - 2, 0)), j = std::min(int(v), std::max(by - 2, 0));
        const int i1 = std::min(i + 1, bx - 1), j1 = std::min(j + 1, by - 1);
        const double tu = u - i, tv = v - j;
        z[n] = (cellAt(i, j) * (1 - tu) + cellAt(i1, j) * tu) * (1 - tv)
               + (cellAt(i, j1) * (1 - tu) + cellAt(i1, j1) * tu) * tv;
    }
    // Heights in the raster's units into the model's.
    if (toModel) {
        std::vector<size_t> index;
        std::vector<double> hx, hy, hz;
        for (size_t n = 0; n < count; ++n)
            if (!std::isnan(z[n])) {
                index.push_back(n);
                hx.push_back(gx[n]);
                hy.push_back(gy[n]);
                hz.push_back(z[n]);
            }
        toModel->TransformPoints(hx.data(), hy.data(), hz.data(), hz.size());
        for (size_t m = 0; m < index.size(); ++m)
            z[index[m]] = hz[m];
    }
    return true;
}

bool GdalTerrainRasterReader::elevation(double x, double y, double& height) const
{
    if (d->z.empty())
        return false;
    const double fx = (x - d->origin.x) / d->step, fy = (y - d->origin.y) / d->step;
    if (!(fx >= 0.0 && fx <= double(d->nx - 1) && fy >= 0.0 && fy <= double(d->ny - 1)))
        return false;
    const int64_t i = std::min(int64_t(fx), d->nx - 2), j = std::min(int64_t(fy), d->ny - 2);
    const double tx = fx - double(i), ty = fy - double(j);
    // Where the raster's edge crosses a cell, the corners it covers count;
    // the point counts as covered when its nearest corner is.
    const double w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    const double h[4] = {d->z[size_t(j * d->nx + i)], d->z[size_t(j * d->nx + i + 1)],
                         d->z[size_t((j + 1) * d->nx + i)], d->z[size_t((j + 1) * d->nx + i + 1)]};
    const int nearest = (tx >= 0.5 ? 1 : 0) + (ty >= 0.5 ? 2 : 0);
    if (std::isnan(h[nearest]))
        return false;
    double sum = 0.0, weight = 0.0;
    for (int k = 0; k < 4; ++k)
        if (!std::isnan(h[k])) {
            sum += w[k] * h[k];
            weight += w[k];
        }
    if (!(weight > 0.0))
        return false;
    height = sum / weight;
    return true;
}

} // namespace kvon
