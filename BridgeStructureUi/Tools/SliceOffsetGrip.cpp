/*
 * Translates a slice's place between the offset from the part's start and the four ways the mini
 * tool bar can count it. The tool bar's combo box picks the way, placeFrom fills the edit, and
 * startOffsetFor turns a typed value back into a start offset for the handler. The combo box index
 * is cast straight to From and also picks the validator, so the enum, the combo box items and the
 * validator array must keep one order.
 */
#include "SliceOffsetGrip.h"

#include "SliceMenuEntries.h"

#include <BridgeStructure/editors/StructureSliceCompEditorController.h>

#include <Framework/Tools/DrawTools/DisplayLengthEdit.h>
#include <Oriv_Platform/Units/UnitTypes.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QStandardItemModel>

#include <cmath>

namespace kvon {

namespace {

const char* const kSliceGripContext = "kvon::SliceOffsetGrip";

} // namespace

// The base is built first and reads the offset before `slice` is moved into m_slice; a null slice
// starts at 0.
SliceOffsetGrip::SliceOffsetGrip(DrawToolBase* tool, const LocalCS* localCS,
                                 std::shared_ptr<ModelCore::IFeature> structure, double base,
                                 StructureSliceCompEditorController& editor,
                                 std::shared_ptr<IStructureSliceViewOffset> slice)
    : ComponentOffsetGrip(tool, localCS, std::move(structure), base, slice ? slice->offset() : 0.0),
      m_editor(editor),
      m_slice(std::move(slice))
{
    // Must use m_slice, as the parameter is empty after the move. The entries follow From: start,
    // end, previous, next.
    m_validators = {m_editor.getNewStartOffsetValidator(m_slice), m_editor.getNewEndOffsetValidator(m_slice),
                    m_editor.getNewPrevOffsetValidator(m_slice), m_editor.getNewNextOffsetValidator(m_slice)};
}

double SliceOffsetGrip::placeFrom(From from) const
{
    if (!m_slice)
        return NAN;
    switch (from) {
    case From::Start: return m_slice->offset();
    case From::End: return m_editor.getEndOffset(m_slice);
    case From::Previous: return m_editor.getPrevOffset(m_slice, false);
    case From::Next: return m_editor.getNextOffset(m_slice, false);
    }
    return NAN;
}

bool SliceOffsetGrip::startOffsetFor(From from, double typed, double& startOffset) const
{
    // Without that neighbour the conversions answer 0: no place to take.
    if (!m_slice || !std::isfinite(typed) || !std::isfinite(placeFrom(from)))
        return false;
    // The validator gets the value as typed, counted its own way, before any conversion to a start
    // offset.
    const auto& validator = m_validators[static_cast<size_t>(from)];
    if (!validator || !validator->validate(typed))
        return false;
    switch (from) {
    case From::Start: startOffset = typed; break;
    case From::End: startOffset = m_editor.convertEndToStartOffset(typed); break;
    case From::Previous: startOffset = m_editor.convertPrevToStartOffset(typed, m_slice); break;
    case From::Next: startOffset = m_editor.convertNextToStartOffset(typed, m_slice); break;
    }
    return std::isfinite(startOffset);
}

SliceOffsetGrip::From SliceOffsetGrip::chosen() const
{
    const int index = m_from ? m_from->currentIndex() : 0;
    // An empty combo box reports -1, which falls back to Start; index 2 gives Previous.
    return index >= 0 && index <= 3 ? static_cast<From>(index) : From::Start;
}

bool SliceOffsetGrip::SetupToolBar()
{
    MiniToolBar* bar = miniToolBar();
    if (!bar)
        return false;
    bar->addLabel(QCoreApplication::translate(kSliceGripContext, "Offset:"));
    auto* from = new QComboBox();
    from->setObjectName(QStringLiteral("SliceOffsetFrom"));
    // The items are added in the order of From, since chosen() relies on their index.
    from->addItem(QCoreApplication::translate(kSliceGripContext, "from the start"));
    from->addItem(QCoreApplication::translate(kSliceGripContext, "from the end"));
    from->addItem(QCoreApplication::translate(kSliceGripContext, "from the previous slice"));
    from->addItem(QCoreApplication::translate(kSliceGripContext, "from the next slice"));
    bar->addWidget(from);
    m_from = from;
    m_edit = NewDisplayLengthEdit(QStringLiteral("Offset"), UT_Length, true);
    bar->addEdit(m_edit);
    // The edit shows the place counted the chosen way.
    QObject::connect(from, QOverload<int>::of(&QComboBox::currentIndexChanged), m_edit, [this](int) {
        UpdateToolBarImpl();
    });
    return true;
}

void SliceOffsetGrip::UpdateToolBarImpl()
{
    if (m_from) {
        // A way whose neighbour is missing cannot be chosen.
        for (const From way : {From::Previous, From::Next}) {
            const bool there = std::isfinite(placeFrom(way));
            if (auto* model = qobject_cast<QStandardItemModel*>(m_from->model()))
                if (QStandardItem* item = model->item(static_cast<int>(way)))
                    item->setEnabled(there);
            // Changing the index fires currentIndexChanged and so runs this method again from
            // inside; by then Start is chosen, so the nested run does not switch again.
            if (!there && chosen() == way)
                m_from->setCurrentIndex(0);
        }
    }
    if (m_edit)
        m_edit->setMetres(placeFrom(chosen()));
}

// Only a value refused by startOffsetFor raises the tip here. When the handler itself answers
// false, no tip is added, but the edit is still put back to the slice's present place.
bool SliceOffsetGrip::UpdateValues()
{
    if (!m_edit || !m_typedStart)
        return false;
    double start = 0.0;
    if (startOffsetFor(chosen(), m_edit->metres(), start)) {
        if (m_typedStart(start))
            return true;
    } else {
        slice_menu::refused();
    }
    // Refused: the bar shows the place that stands.
    UpdateToolBarImpl();
    return false;
}

} // namespace kvon
