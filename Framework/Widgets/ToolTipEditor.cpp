/*
 * Lays out the tooltip editor and runs its preview. The text lives in the HTML editor and the
 * distance in the spin box, so the getters and setters pass straight through to those widgets. A
 * text change decides whether Preview can be clicked; a click resolves the text for the chosen
 * feature, if there is one, and places the resulting tooltip window over the dialog.
 */
#include "ToolTipEditor.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/TooltipManager.h>
#include <Framework/Widgets/ToolTipUI.h>

#include <Oriv_Data/ToolTipProcessor.h>
#include <Oriv_UiComponents/HtmlEditorWidget.h>
#include <Oriv_UiComponents/LengthUnitSpinBox.h>

#include <QApplication>
#include <QScreen>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace kvon {

ToolTipEditor::ToolTipEditor(const QStringList& names, const QStringList& displayNames, QWidget* parent,
                             bool showProximity, Unit lengthUnit)
    : StylizedDialog(parent, Qt::WindowFlags(), L"BaseStyle.qss")
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ToolTipEditor"));
    setWindowTitle(tr("Edit Tooltip"));
    resize(648, 451);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_editor = new HtmlEditorWidget(this);
    m_editor->setObjectName(QStringLiteral("tooltipEditor"));
    m_editor->setMinimumSize(0, 200);
    layout->addWidget(m_editor);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    // Naming the splitter as parent is enough to insert both widgets; the order of creation puts
    // the label left of the box.
    m_proximityLabel = new QLabel(tr("Proximity Distance"), splitter);
    m_proximityLabel->setObjectName(QStringLiteral("proximityLabel"));
    m_proximity = new LengthUnitSpinBox(splitter);
    m_proximity->setObjectName(QStringLiteral("proximityEdit"));
    m_proximity->setDecimals(0);
    m_proximity->setMaximum(1000000);
    layout->addWidget(splitter);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    m_preview = new QPushButton(tr("Preview"), this);
    m_preview->setObjectName(QStringLiteral("btnPreview"));
    m_preview->setEnabled(false);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    row->addWidget(m_preview);
    row->addWidget(m_buttons);
    layout->addLayout(row);

    m_editor->setColumns(names, displayNames);
    // The two widgets exist even when hidden, so getProximity and setProximity work whatever
    // showProximity says.
    m_proximityLabel->setVisible(showProximity);
    m_proximity->setVisible(showProximity);
    // A unit of 47 is passed on; 48 or more leaves the box with the unit it was built with.
    if (lengthUnit < 48)
        m_proximity->setUnit(lengthUnit, static_cast<Unit>(49));
    connect(m_editor, &HtmlEditorWidget::textChanged, this, &ToolTipEditor::onTextChanged);
    connect(m_preview, &QPushButton::clicked, this, &ToolTipEditor::showPreview);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

ToolTipEditor::~ToolTipEditor() = default;

QString ToolTipEditor::getText() const
{
    return m_editor->getText();
}

void ToolTipEditor::setText(const QString& text)
{
    m_editor->setPlainText(text);
}

double ToolTipEditor::getProximity() const
{
    return m_proximity->value();
}

void ToolTipEditor::setProximity(double proximity)
{
    m_proximity->setValue(proximity);
}

// Passes any unit on, without the constructor's test for 48 and above.
void ToolTipEditor::setLengthUnit(Unit unit)
{
    m_proximity->setUnit(unit, static_cast<Unit>(49));
}

void ToolTipEditor::onTextChanged()
{
    m_preview->setEnabled(!getText().isEmpty());
}

void ToolTipEditor::showPreview()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    TooltipManager* tooltips = view ? view->getTooltipManager() : nullptr;
    // A manager implies a view and an application, so app needs no further null check below.
    if (!tooltips)
        return;
    QString text = getText();
    // A classID of -1 means no feature was set. Then, or without a model or processor, the
    // definition is shown as typed, with its placeholders unresolved.
    if (m_feature.classID != -1) {
        KvonModel* model = app->GetActiveModel();
        if (ToolTipProcessor* processor = model ? model->getToolTipProcessor() : nullptr)
            text = QString::fromStdWString(processor->getToolTip(m_feature, text.toStdWString(), {}));
    }
    ToolTipUI* window = tooltips->showTooltip(text, this, ToolTipUI::AppearanceModal, m_feature);
    if (!window)
        return;
    window->setPreviewMode();

    // Over the editor when it fits there, else centred on the dialog and
    // kept on the desktop.
    const QSize editor = m_editor->size();
    QSize tip = window->size();
    // Only a tip smaller in both directions is enlarged to cover the editor: with an editor of 600
    // x 200, a tip of 300 x 100 grows to 600 x 200, while one of 600 x 100 keeps its size but
    // still goes to the editor's corner.
    if (tip.width() < editor.width() && tip.height() < editor.height())
        window->setFixedSize(editor);
    tip = window->size();
    QPoint at;
    if (tip.width() <= editor.width() && tip.height() <= editor.height()) {
        at = m_editor->mapToGlobal(QPoint(0, 0));
    } else {
        const QSize frame = frameSize();
        // A tip too big for the editor is made at least as large as the dialog with its frame, so
        // that it covers it.
        window->setFixedSize(tip.expandedTo(frame));
        tip = window->size();
        // pos() and frameSize() both include the window frame, so they can be combined. A tip of
        // 800 x 600 over a frame of 660 x 490 starts 70 to the left and 55 above the dialog.
        at = pos() - QPoint((tip.width() - frame.width() + 1) / 2, (tip.height() - frame.height() + 1) / 2);
        if (at.y() < 0)
            at.setY(0);
        const QScreen* screen = QGuiApplication::primaryScreen();
        // QRect::right() is the last pixel inside, hence the + 1: a desktop 1920 wide from 0 gives
        // 1920, and a tip 800 wide at 1200 moves back to 1120. Without a screen the limit equals
        // the tip's own right edge, so nothing moves.
        const int desktop = screen ? screen->virtualGeometry().right() + 1 : at.x() + tip.width();
        if (at.x() + tip.width() > desktop)
            at.setX(desktop - tip.width());
    }
    window->move(at);
    // It blocks the dialog until closed: keep it on top of it and in focus,
    // whatever the window manager stacked first.
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
}

} // namespace kvon
