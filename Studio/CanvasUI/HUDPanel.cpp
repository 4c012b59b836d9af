/*
 * Builds a foldable frame whose title bar sits above a content widget that subclasses fill through
 * contentLayout(). Calls come in by name through a function table that subclasses fill with
 * addFunction, and commands go out to the movie through the event loop. Size, scale and fold state
 * feed sizeHint(), so each setter that changes one calls updateGeometry() to make the parent
 * layout ask again.
 */
#include "HUDPanel.h"

#include <Oriv_Flarex/FlarexMovie.h>

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace kvon {

HUDPanel::HUDPanel(FlarexMovie* movie, const std::string& name, QWidget* parent)
    : QFrame(parent)
    , m_movie(movie)
    , m_name(name)
{
    setObjectName(QString::fromStdString(name));
    setProperty("hudPanel", true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->setSpacing(4);

    auto* titleBar = new QHBoxLayout;
    m_foldButton = new QToolButton(this);
    m_foldButton->setObjectName(QStringLiteral("PanelTitle"));
    m_foldButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_foldButton->setArrowType(Qt::DownArrow);
    m_foldButton->setAutoRaise(true);
    m_foldButton->setFocusPolicy(Qt::StrongFocus);
    QString title = QString::fromStdString(name);
    // Only the shown title loses the suffix: "Search.swf" reads "Search", while name() and the
    // object name keep the full text.
    if (title.endsWith(QLatin1String(".swf")))
        title.chop(4);
    m_foldButton->setText(title);
    m_foldButton->setToolTip(tr("Fold or unfold the panel"));
    connect(m_foldButton, &QToolButton::clicked, this, [this] { setFolded(!m_folded); });
    titleBar->addWidget(m_foldButton, 1);

    m_closeButton = new QToolButton(this);
    m_closeButton->setObjectName(QStringLiteral("PanelClose"));
    m_closeButton->setText(QStringLiteral("\u2715"));
    m_closeButton->setToolTip(tr("Close"));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setFocusPolicy(Qt::StrongFocus);
    connect(m_closeButton, &QToolButton::clicked, this, &HUDPanel::closeRequested);
    titleBar->addWidget(m_closeButton);
    layout->addLayout(titleBar);

    m_content = new QWidget(this);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(4);
    layout->addWidget(m_content);
}

HUDPanel::~HUDPanel() = default;

bool HUDPanel::callFunction(const std::string& function, const Dom& arguments)
{
    const auto found = m_functions.find(function);
    if (found == m_functions.end())
        return false;
    // Calls a copy, so a handler that replaces its own entry through addFunction does not destroy
    // the function while it runs.
    const Function call = found->second;
    call(arguments);
    return true;
}

void HUDPanel::setPanelSize(int width, int height)
{
    // Numbers from outside: keep them to what a canvas can show.
    if (width > 0)
        m_width = qMin(width, 4000);
    // Each dimension is handled alone: (5000, 0) sets the width to 4000 and leaves the height as
    // it was.
    if (height > 0)
        m_height = qMin(height, 4000);
    updateGeometry();
    Q_EMIT layoutChanged();
}

void HUDPanel::setDisplayScale(double scale)
{
    m_scale = scale;
    updateGeometry();
}

void HUDPanel::setFolded(bool folded)
{
    // An unchanged state returns early, so layoutChanged is emitted only on a real change.
    if (folded == m_folded)
        return;
    m_folded = folded;
    m_content->setVisible(!folded);
    m_foldButton->setArrowType(folded ? Qt::RightArrow : Qt::DownArrow);
    updateGeometry();
    Q_EMIT layoutChanged();
}

void HUDPanel::setTitle(const QString& title)
{
    m_foldButton->setText(title);
}

QString HUDPanel::title() const
{
    return m_foldButton->text();
}

QSize HUDPanel::sizeHint() const
{
    const QSize natural = QFrame::sizeHint();
    // The stored size is a minimum in unscaled units: width 240 at scale 1.5 asks for 360 pixels,
    // or more if the content needs it. Height 0 leaves the natural height, as does folding.
    const int width = qMax(natural.width(), qRound(m_width * m_scale));
    const int height = m_folded ? natural.height() : qMax(natural.height(), qRound(m_height * m_scale));
    return QSize(width, height);
}

void HUDPanel::raiseCommand(const char* command, const Dom& arguments)
{
    QPointer<FlarexMovie> movie(m_movie);
    // The timer drops the command if this panel is destroyed first, and the QPointer covers the
    // movie going first. The lambda keeps the command pointer, not its text, so pass a string
    // literal or one that outlives the call.
    QTimer::singleShot(0, this, [movie, command, arguments] {
        if (movie)
            movie->raiseCommand(command, arguments);
    });
}

void HUDPanel::addFunction(const std::string& name, Function function)
{
    m_functions[name] = std::move(function);
}

} // namespace kvon
