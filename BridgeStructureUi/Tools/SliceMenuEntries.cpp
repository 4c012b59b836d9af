/*
 * Builds the slice entries of a part's menu and saves what they change. addEntries reads the
 * clicked model point once, while the menu opens, and the entries keep it by value. A triggered
 * entry makes its own slice editor from the session handle and the part's id, changes the slices
 * in it and hands it to commitSlices, which writes the editor's proposal and closes the undo step.
 * An editor lives only for one action, so the entries share no slice state, just the document, the
 * part and the click.
 */
#include "SliceMenuEntries.h"

#include "StructureUndoStep.h"

#include <BridgeStructure/editors/StructureSliceCompEditorController.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Platform/Units/UnitsManager.h>

#include <QAction>
#include <QCoreApplication>
#include <QInputDialog>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace kvon {
namespace slice_menu {

namespace {

const char* const kSliceContext = "kvon::SliceMenuEntries";

QString sliceText(const char* text)
{
    return QCoreApplication::translate(kSliceContext, text);
}

} // namespace

void refused()
{
    structure_steps::tip(kSliceContext, sliceText("A slice must lie on the part with at most one other within 0.1 m"));
}

namespace {

// The model point of the scene under the pixel (the canvas answers model
// coordinates; gizmos left out); none where the click fell on nothing.
std::optional<Vec3d> pointUnder(EditTool* tool, const QPoint& globalAt)
{
    // A null tool is allowed: it yields no point, which disables "Add Slice Here" and makes
    // "Remove Slice" measure from the part's start.
    KvonView* view = tool ? tool->View() : nullptr;
    if (!view)
        return std::nullopt;
    const QPoint at = view->mapFromGlobal(globalAt);
    Vec3d world;
    if (!tool->hitTest(Vec<2, int>(at.x(), at.y()), 1, &world, nullptr))
        return std::nullopt;
    return world;
}

} // namespace

// Works on the proposal the editor holds at this moment, so the change must already be made in
// `editor`. An incomplete proposal is refused before anything is written.
bool commitSlices(KvonDocument* doc, StructureSliceCompEditorController& editor, const ClassFeatureID& part)
{
    const auto proposal = editor.getProposalValidator();
    if (!doc || !proposal || !proposal->isComplete()) {
        refused();
        return false;
    }
    const auto feature = std::dynamic_pointer_cast<ModelCore::IBridgeModelComponent>(
        ModelCore::CacheManager::Instance()->getFeature(doc->sessionHandler(), part));
    const auto bridge = feature ? feature->bridgeModel() : nullptr;
    const ClassFeatureID bridgeId = bridge ? bridge->id() : ClassFeatureID();
    // Taken before the commit, so the area handed to finish is the bridge's extent as it was
    // before the change. A part without a bridge passes a default id here.
    const BBox2d area = structure_steps::extentOf(doc, bridgeId);
    const ClassFeatureID saved = proposal->commit();
    if (saved.classID == -1 || saved.featureID == -1) {
        KVON_LOG(Log::Warning, L"The slices of part " << part.featureID << L" could not be saved");
        structure_steps::tip(kSliceContext, sliceText("The slices could not be saved."));
        return false;
    }
    std::set<short> classes;
    proposal->getAffectedClassIds(classes);
    // The part's own class is reported even if the proposal leaves it out; the set drops a
    // duplicate.
    classes.insert(part.classID);
    // The part stays selected, for its next slice.
    structure_steps::finish(doc, sliceText("Edit slices"), part, area, classes);
    return true;
}

// With a length of 40, "25 %" loses its sign, reads as 25 and gives 25 * 40 * 0.01 = 10 metres
// with `percent` true. The range is not checked here: "150 %" gives 60 and still returns true, so
// the caller's editor has to judge the place.
bool parseSlicePlace(const QString& text, double length, double& offsetMetres, bool& percent)
{
    QString value = text.trimmed();
    percent = value.endsWith(QLatin1Char('%'));
    if (percent) {
        value.chop(1);
    } else {
        // The display unit's abbreviation may follow the number.
        const char* abbreviation = UnitConverter::UnitToEnglishAbbr(UnitsManager::getUnit(UT_Length));
        const QString unit = QString::fromUtf8(abbreviation ? abbreviation : "");
        if (!unit.isEmpty() && value.endsWith(unit))
            value.chop(unit.size());
    }
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return false;
    offsetMetres = percent ? number * length * 0.01
                           : UnitConverter::UnitToMeters(UnitsManager::getUnit(UT_Length), number);
    // A huge but finite number can still overflow in the conversion.
    return std::isfinite(offsetMetres);
}

bool hasEntries(KvonDocument* document, const ClassFeatureID& part)
{
    if (!document)
        return false;
    const StructureSliceCompEditorController probe(document->sessionHandler(), part);
    // The comparison is also false for a NaN length.
    return probe.isSetUp() && probe.hasSliceCollection() && probe.length() > 0.0;
}

bool addEntries(QMenu& menu, KvonDocument* document, EditTool* tool, const ClassFeatureID& part,
                const QPoint& globalAt)
{
    if (!hasEntries(document, part))
        return false;
    const int64_t context = document->sessionHandler();
    // The actions run after this function has returned; the QPointer turns null if the document is
    // deleted meanwhile, and commitSlices then refuses.
    QPointer<KvonDocument> doc(document);
    // The click's place along the part, read while the menu opens.
    const std::optional<Vec3d> clicked = pointUnder(tool, globalAt);

    QAction* here = menu.addAction(sliceText("Add Slice Here"));
    here->setObjectName(QStringLiteral("BridgePart_AddSliceHere"));
    here->setEnabled(clicked.has_value());
    QObject::connect(here, &QAction::triggered, &menu, [doc, context, part, clicked] {
        StructureSliceCompEditorController editor(context, part);
        if (!clicked || !editor.addNewSliceAt(*clicked, nullptr, false)) {
            refused();
            return;
        }
        commitSlices(doc.data(), editor, part);
    });

    QAction* at = menu.addAction(sliceText("Add Slice at…"));
    at->setObjectName(QStringLiteral("BridgePart_AddSliceAt"));
    QWidget* parent = tool && tool->View() ? tool->View()->window() : nullptr;
    QPointer<QWidget> owner(parent);
    QObject::connect(at, &QAction::triggered, &menu, [doc, context, part, owner] {
        QInputDialog dialog(owner.data());
        dialog.setObjectName(QStringLiteral("BridgeSliceOffsetDialog"));
        dialog.setWindowTitle(sliceText("Add Slice"));
        dialog.setLabelText(sliceText("Length from the part's start, or percent of its length (25 %):"));
        dialog.setInputMode(QInputDialog::TextInput);
        // exec runs its own event loop, in which the document can go away, so `doc` is tested
        // after it. The editor is made only afterwards and its length is what a percent is taken
        // of.
        if (dialog.exec() != QDialog::Accepted || !doc)
            return;
        StructureSliceCompEditorController editor(context, part);
        double offset = 0.0;
        bool percent = false;
        if (!parseSlicePlace(dialog.textValue(), editor.length(), offset, percent)
            || !editor.addNewSliceAt(offset, nullptr, percent)) {
            refused();
            return;
        }
        commitSlices(doc.data(), editor, part);
    });

    QAction* remove = menu.addAction(sliceText("Remove Slice"));
    remove->setObjectName(QStringLiteral("BridgePart_RemoveSlice"));
    // Stays disabled unless the loop below meets at least one slice that is not fixed.
    remove->setEnabled(false);
    {
        StructureSliceCompEditorController editor(context, part);
        for (const auto& slice : editor.slices())
            remove->setEnabled(remove->isEnabled() || !slice->isFixed());
    }
    QObject::connect(remove, &QAction::triggered, &menu, [doc, context, part, clicked] {
        StructureSliceCompEditorController editor(context, part);
        // The movable slice nearest the click; without a point, the nearest the start.
        double offset = 0.0;
        // Set back to 0 because a failed call may have left something else in `offset`.
        if (clicked && !editor.offsetAt(*clicked, offset))
            offset = 0.0;
        std::shared_ptr<IStructureSliceViewOffset> nearest;
        // For a click at 12 with movable slices at 10 and 15 the distances are 2 and 3, so the one
        // at 10 goes; a fixed slice at 12 is passed over. On a tie the strict comparison keeps the
        // earlier slice in the list.
        double best = std::numeric_limits<double>::infinity();
        for (const auto& slice : editor.slices())
            if (!slice->isFixed() && std::abs(slice->offset() - offset) < best) {
                best = std::abs(slice->offset() - offset);
                nearest = slice;
            }
        if (!nearest || !editor.removeSlice(nearest))
            return;
        commitSlices(doc.data(), editor, part);
    });
    return true;
}

} // namespace slice_menu
} // namespace kvon
