/*
 * Keeps a document's terrain shading themes and passes the one to show to the view's graphics
 * context. The themes live in m_shadings, sorted by priority, beside the rows of the base model;
 * adding and removing change both. Checking a row goes through setData, which unchecks the others,
 * and updateVisualization turns the resulting theme into a drawing. Point-cloud themes reuse the
 * list handling through a subclass.
 */
#include "TerrainShadingModel.h"

#include "ThemingsSerializer.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <Oriv_CoreAPI/TerrainShading.h>
#include <Oriv_CoreAPI/Themings.h>

#include <QCoreApplication>

#include <algorithm>

namespace kvon {

namespace {

// Texels of the ground's colour table: enough for 256 classes.
constexpr int kTerrainShadingTableSize = 1024;

} // namespace

TerrainShadingModel::TerrainShadingModel(QObject* parent) : AThemingModel(parent) {}

TerrainShadingModel::~TerrainShadingModel() = default;

ThemingType TerrainShadingModel::themingType() const
{
    return ThemingType_Terrain;
}

std::wstring TerrainShadingModel::getThemingFile() const
{
    return L"TerrainShading.json";
}

std::wstring TerrainShadingModel::getThemingSubDirName() const
{
    return L"Terrain";
}

bool TerrainShadingModel::themingPossible() const
{
    return true;
}

uint32_t TerrainShadingModel::maxPriority() const
{
    // Reads the last element, so m_shadings must be sorted whenever this is called. An empty list
    // gives 0, and the first theme added therefore gets priority 1.
    return m_shadings.empty() ? 0 : m_shadings.back()->priority();
}

void TerrainShadingModel::sortShadings()
{
    // Equal priorities are ordered by address, which keeps the comparison a strict ordering as
    // std::sort requires. The order among equals can differ between runs.
    std::sort(m_shadings.begin(), m_shadings.end(), [](const auto& a, const auto& b) {
        return a->priority() != b->priority() ? a->priority() < b->priority() : std::less<>()(a.get(), b.get());
    });
}

void TerrainShadingModel::setModel(KvonView* v)
{
    // Done before the base call, while view() still returns the view being left.
    if (!v && view())
        updateVisualization(nullptr);
    // One connection, however often the model is bound.
    if (m_unitConnection)
        disconnect(m_unitConnection);
    if (KvonApplication* app = v ? KvonApplication::Instance() : nullptr)
        m_unitConnection = connect(app, &KvonApplication::UnitChanged, this, &TerrainShadingModel::onUnitChanged);
    AThemingModel::setModel(v);
}

void TerrainShadingModel::onUnitChanged(UnitType unitType)
{
    // Ranges are stored in metres, so a new length unit changes only their text.
    if (unitType == UT_Length)
        refreshDisplayUnits();
}

void TerrainShadingModel::getThemes(const std::function<bool(const Theme&)>& f) const
{
    // Visits in priority order until f returns false. f must not add or remove themes, since that
    // would invalidate the iteration over m_shadings.
    for (const auto& shading : m_shadings)
        if (!f(shading))
            return;
}

QModelIndex TerrainShadingModel::addTheme(const Theme& theme, bool updateVisualizationFlag, bool saveFlag)
{
    const auto shading = std::dynamic_pointer_cast<api::TerrainShading>(theme);
    if (!shading)
        return QModelIndex();
    // Priority 0 stands for none given yet: the theme goes behind all others. With priorities 1
    // and 4 present it gets 5. Any other priority is kept.
    if (shading->priority() == 0)
        shading->setPriority(maxPriority() + 1);
    m_shadings.push_back(shading);
    sortShadings();
    const QModelIndex row = addThemeToModel(theme, saveFlag);
    // Checking through setData, not on the item, is what unchecks the theme shown before.
    if (updateVisualizationFlag && shading->enabled())
        setData(row, Qt::Checked, Qt::CheckStateRole);
    return row;
}

void TerrainShadingModel::removeTheme(const QModelIndex& index, bool undo)
{
    ThemingModelItem* row = themeItem(index);
    if (!row)
        return;
    // The shared pointer is copied because the row and the list entry go next, while the theme is
    // still needed for the view and the serializer.
    const Theme theme = row->theme();
    m_shadings.erase(std::remove(m_shadings.begin(), m_shadings.end(), theme), m_shadings.end());
    removeRow(index.row());
    if (theme->enabled()) {
        // Disabled first, so updateVisualization does not take it for a preview. It is out of
        // m_shadings as well, so the view falls back to another enabled theme or to no shading.
        theme->setEnabled(false);
        updateVisualization(theme.get());
    }
    ThemingsSerializer::Remove(theme.get(), document(), getThemingSubDirName());
    if (undo)
        commitUndoOp(QStringLiteral("Remove theme"));
}

bool TerrainShadingModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    ThemingModelItem* row = themeItem(index);
    if (row && role == Qt::CheckStateRole) {
        if (value.toInt() != 0) {
            // Only one shading shows: enabling one disables the others.
            for (int i = 0; i < rowCount(); ++i) {
                // The other items are changed directly rather than through setData, which would
                // run the whole enabling step again for each of them.
                ThemingModelItem* other = themeItem(this->index(i, 0));
                if (other && other != row && other->checkState() == Qt::Checked) {
                    other->theme()->setEnabled(false);
                    other->setCheckState(Qt::Unchecked);
                }
            }
        }
        enableTheme(row, value.toInt() != 0);
        return AThemingModel::setData(index, value, role);
    }
    return AThemingModel::setData(index, value, role);
}

QVariant TerrainShadingModel::data(const QModelIndex& index, int role) const
{
    if (role == ThemingRole_TypeText)
        if (ThemingModelItem* row = themeItem(index))
            if (const auto shading = std::dynamic_pointer_cast<api::TerrainShading>(row->theme())) {
                // Indexed by the analysis code, so the order must match
                // TerrainShadingPropertiesDlg::analysisTypeName: 4 is "Single Color", 8 the last.
                // A code past the end gives an empty text. The point-cloud codes are here because
                // the subclass shares this method.
                static const char* const names[] = {QT_TR_NOOP("Elevation"), QT_TR_NOOP("Aspect"),
                                                    QT_TR_NOOP("Slope"), QT_TR_NOOP("True Color"),
                                                    QT_TR_NOOP("Single Color"), QT_TR_NOOP("Normal"),
                                                    QT_TR_NOOP("Classification"), QT_TR_NOOP("Intensity"),
                                                    QT_TR_NOOP("Elevation + Intensity")};
                const uint32_t type = shading->getAnalysisType();
                return type < std::size(names) ? tr(names[type]) : QString();
            }
    return AThemingModel::data(index, role);
}

void TerrainShadingModel::swapPriority(const QModelIndex& first, const QModelIndex& second)
{
    ThemingModelItem* a = themeItem(first);
    ThemingModelItem* b = themeItem(second);
    if (!a || !b)
        return;
    // Both items are known to exist before either priority changes. Sorting again afterwards keeps
    // maxPriority and the order of getThemes right; the rows are not moved here.
    const uint32_t pa = a->theme()->priority();
    a->theme()->setPriority(b->theme()->priority());
    b->theme()->setPriority(pa);
    sortShadings();
}

bool TerrainShadingModel::ensureUniqueName(std::wstring& name) const
{
    // The callback tells whether a name is taken; only this model's themes are searched.
    return api::Themings::EnsureUniqueName(name, [this](const std::wstring& n) {
        return std::any_of(m_shadings.begin(), m_shadings.end(), [&](const auto& s) { return s->name() == n; });
    });
}

std::shared_ptr<api::TerrainShading> TerrainShadingModel::shownTheme() const
{
    // An enabled theme that is not valid is passed over, so a later valid one can still be shown.
    for (const auto& shading : m_shadings)
        if (shading->enabled() && shading->isValid())
            return shading;
    return nullptr;
}

// The view shades its ground by an enabled theme handed in (a dialog's
// preview), otherwise by the shown theme, whichever changed.
void TerrainShadingModel::updateVisualization(const api::ATheme* theme) const
{
    KvonView* v = view();
    BrivoGraphicsContext* gc = v ? v->graphicsContext() : nullptr;
    // Point-cloud shadings (this model's subclass) never shade the ground.
    if (!gc || themingType() != ThemingType_Terrain)
        return;
    // Left at its defaults when there is no theme to show, and still sent below, so that the
    // previous shading does not stay on the ground.
    TerrainShadingDrawing drawing;
    const auto* given = dynamic_cast<const api::TerrainShading*>(theme);
    // Holds the theme for the rest of the call, since shown is only a raw pointer to it.
    const std::shared_ptr<api::TerrainShading> shownPtr = shownTheme();
    const api::TerrainShading* shown = given && given->enabled() && given->isValid() ? given : shownPtr.get();
    if (shown) {
        api::ThemingConfig config;
        shown->getConfig(config);
        drawing.analysis = int(shown->getAnalysisType());
        drawing.minValue = config.minValue;
        drawing.maxValue = config.maxValue;
        drawing.minHorizontalSlope = config.minHorizontalSlope;
        drawing.table = shown->colorTable(kTerrainShadingTableSize);
    }
    gc->setTerrainShading(drawing);
}

void TerrainShadingModel::clearData()
{
    // The view is not told. A later updateVisualization(nullptr) finds no theme and sends the
    // default drawing.
    m_shadings.clear();
}

} // namespace kvon
