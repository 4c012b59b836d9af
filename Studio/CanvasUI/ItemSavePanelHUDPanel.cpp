/*
 * Builds the save form in Qt and links it to the movie's function and command interface. Calls by
 * name fill the form through refresh, setWarning and setWarningIcon, and user input leaves as
 * commands holding the field's text. Return and the Save button share one handler, and Escape
 * joins the close path through closeRequested. Pictures arrive as HTML-like image elements, of
 * which just the resource path is used.
 */
#include "ItemSavePanelHUDPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace kvon {

namespace {

QString itemSavePanelHudText(const Dom& arguments, size_t index)
{
    if (!arguments.isArray() || index >= arguments.size() || !arguments[index].isString())
        return QString();
    return QString::fromStdString(arguments[index].asString());
}

// A state that is no object, or a member that is no string, gives an empty text, so refresh can
// read members without checks of its own.
QString itemSavePanelHudMember(const Dom& state, const char* key)
{
    if (!state.isObject() || !state[key].isString())
        return QString();
    return QString::fromStdString(state[key].asString());
}

// Wraps the text in an array of one element, the shape the text-changed handler in ItemSavePanel
// insists on.
Dom itemSavePanelHudArguments(const QString& text)
{
    Dom arguments = Dom::Array();
    arguments.append(text.toStdString());
    return arguments;
}

} // namespace

ItemSavePanelHUDPanel::ItemSavePanelHUDPanel(FlarexMovie* movie, QWidget* parent)
    : HUDPanel(movie, PANEL, parent)
{
    auto* top = new QHBoxLayout;
    m_icon = new QLabel(content());
    m_icon->setObjectName(QStringLiteral("ItemSaveIcon"));
    top->addWidget(m_icon);
    m_input = new QLineEdit(content());
    m_input->setObjectName(QStringLiteral("ItemSaveInput"));
    // The filter sees key presses before the line edit does, which is how Escape is caught.
    m_input->installEventFilter(this);
    top->addWidget(m_input, 1);
    m_save = new QPushButton(tr("Save"), content());
    m_save->setObjectName(QStringLiteral("ItemSaveButton"));
    top->addWidget(m_save);
    contentLayout()->addLayout(top);

    auto* warningRow = new QHBoxLayout;
    m_warningIcon = new QLabel(content());
    m_warningIcon->setObjectName(QStringLiteral("ItemSaveWarningIcon"));
    warningRow->addWidget(m_warningIcon);
    m_warning = new QLabel(content());
    m_warning->setObjectName(QStringLiteral("ItemSaveWarning"));
    // Warnings come from the tools and may quote names: never rich text.
    m_warning->setTextFormat(Qt::PlainText);
    m_warning->setWordWrap(true);
    warningRow->addWidget(m_warning, 1);
    contentLayout()->addLayout(warningRow);
    // Hides the warning row until there is a message.
    setWarning(QString());
    setTitle(tr("Add To Library"));

    // Qt emits textEdited for user edits and not for setText; the flag also covers the time in
    // which refresh fills the field.
    connect(m_input, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_filling)
            raiseCommand("ID_SaveTextChanged", itemSavePanelHudArguments(text));
    });
    // Sends what the field holds now. An untouched default is thus saved as the name, even though
    // no text change was ever raised for it.
    const auto save = [this] { raiseCommand("ID_SaveText", itemSavePanelHudArguments(m_input->text())); };
    connect(m_input, &QLineEdit::returnPressed, this, save);
    connect(m_save, &QPushButton::clicked, this, save);
    connect(this, &HUDPanel::closeRequested, this, [this] { raiseCommand("ID_Close_ItemSave", Dom::Array()); });

    // The state may come wrapped in an argument array or as a bare object; both end up in refresh.
    addFunction("refreshPanel", [this](const Dom& arguments) {
        refresh(arguments.isArray() && arguments.size() > 0 ? arguments[size_t(0)] : arguments);
    });
    addFunction("setWarningMessage", [this](const Dom& arguments) { setWarning(itemSavePanelHudText(arguments, 0)); });
    addFunction("setWarningIconLabel",
                [this](const Dom& arguments) { setWarningIcon(itemSavePanelHudText(arguments, 0)); });
}

ItemSavePanelHUDPanel::~ItemSavePanelHUDPanel() = default;

QString ItemSavePanelHUDPanel::warning() const
{
    return m_warning->text();
}

QPixmap ItemSavePanelHUDPanel::ImageOf(const QString& element)
{
    static const QRegularExpression source(QStringLiteral("src\\s*=\\s*['\"]img://qrc/([^'\"]+)['\"]"));
    const QRegularExpressionMatch match = source.match(element);
    if (!match.hasMatch())
        return QPixmap();
    const QString path = match.captured(1);
    // Resource names only: nothing that climbs out of the resource tree.
    if (path.contains(QLatin1String("..")) || path.startsWith(QLatin1Char('/')))
        return QPixmap();
    return QPixmap(QStringLiteral(":/") + path);
}

// Replaces everything the form shows: a member missing from the state empties its part, the title
// included.
void ItemSavePanelHUDPanel::refresh(const Dom& state)
{
    setTitle(itemSavePanelHudMember(state, "title"));
    m_icon->setPixmap(ImageOf(itemSavePanelHudMember(state, "iconPath")).scaled(30, 30, Qt::KeepAspectRatio,
                                                                               Qt::SmoothTransformation));
    const QString defaultText = itemSavePanelHudMember(state, "defaultText");
    const QString typed = itemSavePanelHudMember(state, "inputText");
    m_filling = true;
    m_input->setPlaceholderText(defaultText);
    // Text the user typed before wins over the default. With default "Tree" the field shows "Tree"
    // for no typed text and "Oak" for a typed "Oak". The placeholder shows the default again if
    // the field is emptied.
    m_input->setText(typed.isEmpty() ? defaultText : typed);
    // With all text selected, the first key typed replaces the suggestion.
    m_input->selectAll();
    m_filling = false;
    setWarning(itemSavePanelHudMember(state, "warningMessage"));
    setWarningIcon(itemSavePanelHudMember(state, "warningIconPath"));
    m_input->setFocus(Qt::OtherFocusReason);
}

void ItemSavePanelHUDPanel::setWarning(const QString& text)
{
    // The text decides whether both labels show, so the icon does not appear without a message.
    m_warning->setText(text);
    m_warning->setVisible(!text.isEmpty());
    m_warningIcon->setVisible(!text.isEmpty());
}

void ItemSavePanelHUDPanel::setWarningIcon(const QString& element)
{
    // Changes the picture but not its visibility, which is up to setWarning. An element without a
    // usable source gives a null picture and so a blank label.
    m_warningIcon->setPixmap(ImageOf(element).scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool ItemSavePanelHUDPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Takes the same way as closing the panel, so ID_Close_ItemSave is raised in one place.
        Q_EMIT closeRequested();
        // Returning true consumes the key, so neither the line edit nor its parents act on Escape
        // as well.
        return true;
    }
    return HUDPanel::eventFilter(watched, event);
}

} // namespace kvon
