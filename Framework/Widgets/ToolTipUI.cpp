/*
 * Shows one feature's tooltip text in a balloon window that registers itself with its view's
 * tooltip manager on construction and unregisters on destruction. Every text set later goes
 * through setText, which splits off the tooltip definition, hands it to setWindowStyle and passes
 * the rest to the base balloon. The feature id set by setFeatureId drives both buttons: refresh
 * asks the model's processor for new text and calls setText again, and selectFeature puts the id
 * into the document's selection. The view, document and model are looked up anew on each use, and
 * a null link in that chain turns the action into a no-op.
 */
#include "ToolTipUI.h"

#include "ui_BalloonInfo.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/TooltipManager.h>
#include <Framework/Widgets/BalloonWebContent.h>

#include <Oriv_Data/ToolTipProcessor.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Xml/DomReaderXml.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QKeyEvent>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>
#include <QToolButton>
#include <QUrl>

namespace kvon {

namespace {

// Buttons start hidden, since a new tooltip has no known feature yet; setFeatureId decides when
// they appear.
QToolButton* toolTipUiButton(QWidget* parent, const char* icon, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setMaximumSize(20, 20);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->hide();
    return button;
}

// Handed to the tooltip processor as a callback in refresh, which is why it is a plain function
// with no state.
std::wstring toolTipUiUnitText(int unitType)
{
    const Unit unit = uiplatform::service::UIPlatform::GetUnit(static_cast<UnitType>(unitType));
    return QString::fromStdString(uiplatform::service::UIPlatform::GetTrUnitString(unit, true)).toStdWString();
}

} // namespace

ToolTipUI::ToolTipUI(KvonView* view, const QString& text, BalloonInfo::ControlBar controlBar, QWidget* parent)
    : BalloonInfo(text, controlBar, parent), m_view(view)
{
    // The text is built from feature data: its page runs no scripts.
    setScriptsEnabled(false);
    if (view) {
        if (TooltipManager* manager = view->getTooltipManager())
            manager->AddToolTip(this);
        if (KvonModel* model = view->Model())
            setBaseFolder(model->GetCityDataFolder());
    }

    // The indices 1 and 2 place Select directly before Refresh within the right control layout.
    m_selectButton = toolTipUiButton(this, ":/Icons/Common/select_features_32.png", tr("Select"));
    form->ctrlLayoutRight->insertWidget(1, m_selectButton);
    connect(m_selectButton, &QToolButton::clicked, this, &ToolTipUI::selectFeature);

    m_refreshButton = toolTipUiButton(this, ":/Icons/Common/refresh_16.png", tr("Refresh"));
    form->ctrlLayoutRight->insertWidget(2, m_refreshButton);
    connect(m_refreshButton, &QToolButton::clicked, this, &ToolTipUI::refresh);

    // QLabel emits linkActivated only while it does not open links itself, so turning this on
    // would cut off onLinkClicked.
    form->lblInfo->setOpenExternalLinks(false);
    // onLinkClicked has two overloads, so the cast picks the one that matches the signal's
    // QString. The slot is virtual, so a subclass override is what gets called.
    connect(form->lblInfo, &QLabel::linkActivated, this,
            static_cast<void (ToolTipUI::*)(const QString&)>(&ToolTipUI::onLinkClicked));
}

ToolTipUI::~ToolTipUI()
{
    // m_view is a QPointer and reads as null once the view is destroyed; there is then no manager
    // left to unregister from.
    if (m_view)
        if (TooltipManager* manager = m_view->getTooltipManager())
            manager->RemoveToolTip(this);
}

namespace {

// The tooltip definition in a text ("<tooltip .../>" or "<tooltip>...</tooltip>").
QRegularExpressionMatch toolTipUiDefinition(const QString& text)
{
    // '.' spans lines: script definitions carry code over many lines.
    static const QRegularExpression definitionPattern(QStringLiteral("<tooltip[^>]*(/>|>.*</tooltip>)"),
                                                      QRegularExpression::DotMatchesEverythingOption);
    // The pattern is built once and shared by setText and ShowsNothing, so both cut the same part.
    // The body match is greedy and ends at the last closing tag in the text.
    return definitionPattern.match(text);
}

} // namespace

// Static, so a caller can test a text before it makes a window. A text that holds nothing but a
// definition is judged as an empty string.
bool ToolTipUI::ShowsNothing(const QString& text)
{
    QString shown = text;
    const QRegularExpressionMatch match = toolTipUiDefinition(text);
    if (match.hasMatch())
        shown.remove(match.capturedStart(), match.capturedLength());
    return BalloonInfo::ShowsNothing(shown);
}

void ToolTipUI::setText(const QString& text)
{
    // For <tooltip radius="5"/>Hello the definition goes to setWindowStyle and "Hello" is shown. A
    // text without a definition leaves the current window style as it is.
    QString shown = text;
    const QRegularExpressionMatch match = toolTipUiDefinition(text);
    if (match.hasMatch()) {
        shown.remove(match.capturedStart(), match.capturedLength());
        Dom definition;
        std::string error;
        // On a parse error the style stays unchanged and the user is told why, but the rest of the
        // text is still shown, since the definition has already been removed.
        if (DomReaderXml::FromString(match.captured().toUtf8().toStdString(), definition, &error)) {
            setWindowStyle(definition["tooltip"]);
        } else {
            QMessageBox::warning(
                this, tr("Tooltip Definition"),
                tr("There are invalid definitions in the %1 section.\n\nThe %1 section is used to style the tooltip "
                   "window. It must contain valid XML code in order to work properly. All texts, images and other "
                   "visual items should be added outside of %1.\n\nErrors:\n%2")
                    .arg(QStringLiteral("<tooltip>"), QString::fromStdString(error)),
                QMessageBox::Ok);
        }
    }
    BalloonInfo::setText(shown);
}

void ToolTipUI::setWindowStyle(const Dom& style)
{
    // A key left out of the definition falls back to the default given here, so a new definition
    // resets these three values instead of keeping those of the previous one.
    setForceWebView(style["forcewebview"].asBool(false));
    setCornerRadius(style["radius"].asDouble(0.0));
    setOpacity(style["opacity"].asDouble(1.0));

    const QString sheet = QString::fromStdString(style["style"].asString());
    // Without a style string the window keeps the style sheet it already has.
    if (sheet.isEmpty())
        return;

    QString windowPart;
    QString infoPart;
    bool hasRadius = false;
    // Size declarations go to the inner frame and the others to the outer one. "color: red; width:
    // 200px; border-width: 2px" puts the width into infoPart, while color and border-width go to
    // windowPart, because a width that belongs to a border is not a size.
    for (const QString& part : sheet.split(QLatin1Char(';'), Qt::KeepEmptyParts)) {
        hasRadius = hasRadius || part.contains(QLatin1String("border-radius"));
        const bool sizing = part.contains(QLatin1String("height"))
            || (part.contains(QLatin1String("width")) && !part.contains(QLatin1String("border")));
        (sizing ? infoPart : windowPart) += part + QLatin1Char(';');
    }
    // The radius key counts only when the sheet names no border-radius of its own. It has to be
    // set above before it is read here.
    if (!hasRadius)
        windowPart += QStringLiteral("border-radius: %1").arg(getCornerRadius());

    setStyleSheet(QStringLiteral("QFrame#BalloonInfo{") + windowPart + QStringLiteral("} QFrame#InfoFrame{") + infoPart
                  + QStringLiteral("} QToolButton{background-color: transparent;}"));
}

void ToolTipUI::refresh()
{
    KvonDocument* document = m_view ? m_view->Document() : nullptr;
    KvonModel* model = document ? document->Model() : nullptr;
    ToolTipProcessor* processor = model ? model->getToolTipProcessor() : nullptr;
    if (!processor)
        return;
    // Goes through setText so that a definition in the new text restyles the window as well.
    setText(QString::fromStdWString(processor->getToolTip(m_feature, &toolTipUiUnitText)));
}

void ToolTipUI::selectFeature()
{
    KvonDocument* document = m_view ? m_view->Document() : nullptr;
    const std::shared_ptr<SelectionSet> selection = document ? document->GetSelectionSet() : nullptr;
    if (!selection)
        return;
    // The clear has to come first: the feature is combined in with Add, which alone would leave
    // the earlier selection in place.
    selection->clear(-1);
    selection->combineFeature(api::SelectionSet::Add, m_feature.classID, m_feature.featureID);
}

void ToolTipUI::setFeatureId(const ClassFeatureID& id)
{
    m_feature = id;
    // Both parts of the id must differ from -1. Otherwise both buttons are hidden, because their
    // slots use m_feature without checking it.
    const bool known = id.classID != -1 && id.featureID != -1;
    m_selectButton->setVisible(known);
    m_refreshButton->setVisible(known);
}

ClassFeatureID ToolTipUI::getFeatureId() const
{
    return m_feature;
}

void ToolTipUI::setStickyPos(const QPoint& p)
{
    // The point is relative to the parent, but a window is moved in screen coordinates, hence the
    // mapping.
    if (QWidget* parent = parentWidget())
        move(parent->mapToGlobal(p));
}

void ToolTipUI::hideToolTip()
{
    // Kept apart from Qt's own visibility: a plain hide() or show() from elsewhere does not change
    // what isToolTipHidden reports.
    m_hidden = true;
    hide();
}

void ToolTipUI::showToolTip()
{
    m_hidden = false;
    show();
}

bool ToolTipUI::isToolTipHidden() const
{
    return m_hidden;
}

ToolTipUI::Appearance ToolTipUI::getAppearance() const
{
    return m_appearance;
}

void ToolTipUI::setAppearance(Appearance appearance)
{
    m_appearance = appearance;
}

void ToolTipUI::setWebPageUrl(const QUrl& url)
{
    // Without the web library the balloon has said so already.
    if (BalloonWebContent* web = webContent())
        web->load(url);
}

void ToolTipUI::keyPressEvent(QKeyEvent* event)
{
    // Appearance starts as AppearanceHover, so Escape closes the window only after setAppearance
    // has chosen another one. In hover mode the key goes on to the base class.
    if (event->key() == Qt::Key_Escape && m_appearance != AppearanceHover) {
        close();
        return;
    }
    BalloonInfo::keyPressEvent(event);
}

// Only the QString overload is connected in the constructor. Both bodies are empty so that a link
// does nothing until a subclass overrides them.
void ToolTipUI::onLinkClicked(const QString&) {}

void ToolTipUI::onLinkClicked(const QUrl&) {}

} // namespace kvon
