#include "ObjectCardHost.h"

#include <Oriv_Flarex/FlarexBindableUI.h>
#include <Oriv_Flarex/FlarexBindableUIManager.h>
#include <Oriv_Flarex/FlarexControlBinder.h>
#include <Oriv_Json/Dom.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kvon {

namespace {

std::map<std::pair<std::string, std::string>, ObjectCardHost::FormFactory>& objectCardForms()
{
    static std::map<std::pair<std::string, std::string>, ObjectCardHost::FormFactory> forms;
    return forms;
}

// Runs a command of the card the movie addresses; the registry holds the
// card while it runs, so a handler may remove it.
void objectCardDispatch(const QString& uid, const std::string& command)
{
    FlarexBindableUIManager::Instance().dispatchCommand(uid.toStdWString(), command, Dom::Array());
}

const char* const kObjectCardStyle = R"(
QFrame[objectCardWindow="true"] { background: rgba(38, 42, 48, 240); border: 1px solid rgb(70, 74, 80); border-radius: 6px; }
QLabel, QCheckBox, QToolButton { color: rgb(220, 224, 228); background: transparent; }
QLabel#ObjectCardTitle { font-weight: bold; }
QLineEdit { color: rgb(220, 224, 228); background: rgb(28, 31, 36); border: 1px solid rgb(70, 74, 80); }
QPushButton[flat="true"] { color: rgb(90, 170, 230); border: none; text-align: left; }
QPushButton[flat="true"]:disabled { color: rgb(110, 114, 120); }
QCheckBox::indicator { width: 12px; height: 12px; border: 1px solid rgb(150, 154, 160); background: rgb(28, 31, 36); }
QCheckBox::indicator:checked { background: rgb(0, 150, 210); }
QCheckBox::indicator:disabled { border-color: rgb(90, 94, 100); }
)";

// A window's place as it was set or dragged; where it stands may be aside
// of a panel docked along the view's edge.
const char* const kObjectCardPlace = "objectCardPlace";

QPoint objectCardPlace(const QWidget* window)
{
    const QVariant place = window->property(kObjectCardPlace);
    return place.isValid() ? place.toPoint() : window->pos();
}

} // namespace

ObjectCardHost::ObjectCardHost(std::function<QWidget*()> view, QObject* parent)
    : QObject(parent)
    , m_view(std::move(view))
{
}

ObjectCardHost::~ObjectCardHost()
{
    for (auto& entry : m_cards)
        delete entry.second.window.data();
}

void ObjectCardHost::RegisterForm(const std::string& swfPath, const std::string& instance, FormFactory factory)
{
    if (factory)
        objectCardForms()[{swfPath, instance}] = std::move(factory);
    else
        objectCardForms().erase({swfPath, instance});
}

ObjectCardHost::Card* ObjectCardHost::findCard(const QString& uid)
{
    const auto found = std::find_if(m_cards.begin(), m_cards.end(), [&uid](const auto& entry) {
        return entry.first == uid && entry.second.window;
    });
    return found == m_cards.end() ? nullptr : &found->second;
}

const ObjectCardHost::Card* ObjectCardHost::findCard(const QString& uid) const
{
    return const_cast<ObjectCardHost*>(this)->findCard(uid);
}

QFrame* ObjectCardHost::card(const QString& uid) const
{
    const Card* found = findCard(uid);
    return found ? found->window.data() : nullptr;
}

std::vector<QString> ObjectCardHost::cardUids() const
{
    std::vector<QString> uids;
    for (const auto& entry : m_cards)
        if (entry.second.window)
            uids.push_back(entry.first);
    return uids;
}

void ObjectCardHost::showCard(const QString& uid, const QString& title, const QString& sectionUid,
                              const QString& sectionTitle, const QString& link, const std::string& swfPath,
                              const std::string& instance)
{
    if (uid.isEmpty())
        return;
    Card* existing = findCard(uid);
    if (!existing) {
        QWidget* view = m_view ? m_view() : nullptr;
        m_cards.erase(std::remove_if(m_cards.begin(), m_cards.end(),
                                     [&uid](const auto& entry) { return entry.first == uid; }),
                      m_cards.end());
        Card made;
        made.window = new QFrame(view);
        made.window->setObjectName(uid);
        made.window->setProperty("objectCardWindow", true);
        made.window->setFrameShape(QFrame::StyledPanel);
        made.window->setAutoFillBackground(true);
        // A click on the card is the card's: it never picks what lies
        // beneath it in the view.
        made.window->setAttribute(Qt::WA_NoMousePropagation);
        // Keys typed into the card's fields stay the card's too: those a
        // field leaves (releases, arrows, F4, Delete) would reach the view
        // and its tool.
        made.window->installEventFilter(this);
        made.window->setStyleSheet(QLatin1String(kObjectCardStyle));
        auto* layout = new QVBoxLayout(made.window);
        // Texts and trail items arrive after the window is made (a card's
        // bindings are applied once it shows): the window follows its
        // contents' size as they change, so nothing is cut.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->setContentsMargins(8, 6, 8, 8);
        layout->setSpacing(6);
        auto* bar = new QWidget(made.window);
        bar->setObjectName(QStringLiteral("ObjectCardTitleBar"));
        bar->setCursor(Qt::SizeAllCursor);
        bar->installEventFilter(this);
        auto* barLayout = new QHBoxLayout(bar);
        barLayout->setContentsMargins(0, 0, 0, 0);
        made.title = new QLabel(bar);
        made.title->setObjectName(QStringLiteral("ObjectCardTitle"));
        made.title->setAttribute(Qt::WA_TransparentForMouseEvents);
        barLayout->addWidget(made.title, 1);
        auto* close = new QToolButton(bar);
        close->setObjectName(QStringLiteral("ObjectCardClose"));
        close->setText(QStringLiteral("\u00d7"));
        close->setToolTip(tr("Close"));
        connect(close, &QToolButton::clicked, this, [uid] { objectCardDispatch(uid, "Close"); });
        barLayout->addWidget(close);
        layout->addWidget(bar);
        made.sections = new QVBoxLayout;
        made.sections->setSpacing(8);
        layout->addLayout(made.sections);
        m_cards.emplace_back(uid, std::move(made));
        existing = &m_cards.back().second;
        existing->window->show();
        existing->window->raise();
    }
    existing->title->setText(title);
    if (!swfPath.empty())
        addOrUpdateSection(uid, sectionUid.isEmpty() ? uid : sectionUid, sectionTitle, link, swfPath, instance);
    refit(*existing);
}

void ObjectCardHost::buildSection(Card& card, Section& section, const QString& title, const QString& link,
                                  const std::string& swfPath, const std::string& instance, bool collapsible)
{
    auto* frame = new QWidget(card.window);
    frame->setObjectName(QStringLiteral("section_") + section.uid);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    if (!title.isEmpty() || !link.isEmpty() || collapsible) {
        auto* header = new QWidget(frame);
        auto* headerLayout = new QHBoxLayout(header);
        headerLayout->setContentsMargins(0, 0, 0, 0);
        if (collapsible) {
            section.expander = new QToolButton(header);
            section.expander->setObjectName(QStringLiteral("SectionExpander"));
            section.expander->setCheckable(true);
            section.expander->setChecked(true);
            section.expander->setArrowType(Qt::DownArrow);
            section.expander->setToolTip(tr("Show or hide this section"));
            headerLayout->addWidget(section.expander);
        }
        auto* heading = new QLabel(title, header);
        heading->setObjectName(QStringLiteral("SectionTitle"));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        headerLayout->addWidget(heading, 1);
        if (!link.isEmpty()) {
            auto* linkButton = new QToolButton(header);
            linkButton->setObjectName(QStringLiteral("SectionLink"));
            linkButton->setText(link);
            const QString uid = section.uid;
            const std::string command = link.toStdString();
            connect(linkButton, &QToolButton::clicked, this, [uid, command] { objectCardDispatch(uid, command); });
            headerLayout->addWidget(linkButton);
        }
        layout->addWidget(header);
    }
    const auto factory = objectCardForms().find({swfPath, instance});
    if (factory != objectCardForms().end() && factory->second) {
        QWidget* form = factory->second(frame);
        if (form) {
            form->setParent(frame);
            layout->addWidget(form);
            section.form = form;
            // The movie names bindings; the top card resolves them down its tree.
            if (const auto top = FlarexBindableUIManager::Instance().findUI(card.window->objectName().toStdWString()))
                FlarexControlBinder::bindForm(form, top.get(), QVariant(QString::fromStdString(instance)));
        }
    }
    if (section.expander) {
        const QPointer<QWidget> form = section.form;
        const QString topUid = card.window->objectName();
        connect(section.expander, &QToolButton::toggled, this, [this, form, topUid](bool expanded) {
            if (form)
                form->setVisible(expanded);
            if (Card* owner = findCard(topUid))
                refit(*owner);
        });
    }
    section.frame = frame;
}

bool ObjectCardHost::addOrUpdateSection(const QString& topUid, const QString& uid, const QString& title,
                                        const QString& link, const std::string& swfPath, const std::string& instance,
                                        bool startCollapsed)
{
    Card* owner = findCard(topUid);
    if (!owner || uid.isEmpty())
        return false;
    auto found = std::find_if(owner->parts.begin(), owner->parts.end(),
                              [&uid](const Section& section) { return section.uid == uid; });
    const bool replacing = found != owner->parts.end();
    if (!replacing) {
        owner->parts.push_back(Section{uid, {}, {}, {}});
        found = owner->parts.end() - 1;
    }
    const int index = static_cast<int>(found - owner->parts.begin());
    const bool wasExpanded = replacing ? !found->expander || found->expander->isChecked() : !startCollapsed;
    QWidget* old = found->frame.data();
    found->form = nullptr;
    found->expander = nullptr;
    buildSection(*owner, *found, title, link, swfPath, instance, index > 0);
    if (old) {
        owner->sections->replaceWidget(old, found->frame);
        delete old;
    } else {
        owner->sections->addWidget(found->frame);
    }
    if (found->expander && !wasExpanded)
        found->expander->setChecked(false);
    refit(*owner);
    return true;
}

bool ObjectCardHost::removeSection(const QString& topUid, const QString& uid)
{
    Card* owner = findCard(topUid);
    if (!owner)
        return false;
    const auto found = std::find_if(owner->parts.begin(), owner->parts.end(),
                                    [&uid](const Section& section) { return section.uid == uid; });
    if (found == owner->parts.end())
        return false;
    delete found->frame.data();
    owner->parts.erase(found);
    refit(*owner);
    return true;
}

bool ObjectCardHost::removeCard(const QString& uid)
{
    const auto found = std::find_if(m_cards.begin(), m_cards.end(),
                                    [&uid](const auto& entry) { return entry.first == uid; });
    if (found == m_cards.end())
        return false;
    const bool shown = !found->second.window.isNull();
    // Later: the close button that asked for this may still be on the stack.
    if (shown)
        found->second.window->hide(), found->second.window->deleteLater();
    m_cards.erase(found);
    return shown;
}

QString ObjectCardHost::geometry(const QString& uid) const
{
    const Card* found = findCard(uid);
    if (!found)
        return QString();
    const QPoint place = objectCardPlace(found->window);
    QStringList fields{QString::number(place.x()), QString::number(place.y())};
    for (size_t i = 1; i < found->parts.size(); ++i) {
        const auto& expander = found->parts[i].expander;
        fields << QString::number(!expander || expander->isChecked() ? 1 : 0);
    }
    return fields.join(QLatin1Char(','));
}

bool ObjectCardHost::setGeometry(const QString& uid, const QString& text)
{
    Card* found = findCard(uid);
    if (!found)
        return false;
    const QStringList fields = text.split(QLatin1Char(','));
    bool xRead = false;
    bool yRead = false;
    const int x = fields.value(0).trimmed().toInt(&xRead);
    const int y = fields.value(1).trimmed().toInt(&yRead);
    for (int i = 2; i < fields.size(); ++i) {
        const size_t part = static_cast<size_t>(i - 1);
        bool read = false;
        const int flag = fields[i].trimmed().toInt(&read);
        if (read && (flag == 0 || flag == 1) && part < found->parts.size() && found->parts[part].expander)
            found->parts[part].expander->setChecked(flag == 1);
    }
    refit(*found);
    if (xRead && yRead) {
        const QPoint inside = clamped(found->window, QPoint(x, y), false);
        found->window->setProperty(kObjectCardPlace, inside);
        found->window->move(clamped(found->window, inside));
    }
    return true;
}

void ObjectCardHost::refit(Card& card)
{
    if (!card.window)
        return;
    for (const Section& section : card.parts) {
        // A widget added to a shown window is shown only a turn later: its
        // size would not count now.
        if (section.frame)
            section.frame->setVisible(true);
        if (section.form)
            section.form->setVisible(!section.expander || section.expander->isChecked());
    }
    card.window->adjustSize();
    card.window->move(clamped(card.window, objectCardPlace(card.window)));
}

void ObjectCardHost::setReservedRight(int pixels)
{
    m_reservedRight = std::max(0, pixels);
    for (auto& entry : m_cards)
        if (entry.second.window)
            entry.second.window->move(clamped(entry.second.window, objectCardPlace(entry.second.window)));
}

QPoint ObjectCardHost::clamped(const QWidget* window, QPoint position, bool besideReserved) const
{
    const QWidget* view = window->parentWidget();
    if (!view)
        return position;
    const int right = std::max(0, view->width() - (besideReserved ? m_reservedRight : 0) - window->width());
    const int bottom = std::max(0, view->height() - window->height());
    return QPoint(std::clamp(position.x(), 0, right), std::clamp(position.y(), 0, bottom));
}

bool ObjectCardHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->property("objectCardWindow").toBool()) {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            event->accept();
            return true;
        }
        // A card that grew by itself stays inside the view.
        if (event->type() == QEvent::Resize) {
            auto* window = static_cast<QWidget*>(watched);
            window->move(clamped(window, objectCardPlace(window)));
        }
        return QObject::eventFilter(watched, event);
    }
    auto* bar = qobject_cast<QWidget*>(watched);
    QWidget* window = bar ? bar->parentWidget() : nullptr;
    if (!window)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            m_dragged = window;
            m_dragOffset = press->globalPos() - window->pos();
            window->raise();
            return true;
        }
    } else if (event->type() == QEvent::MouseMove && m_dragged == window) {
        auto* move = static_cast<QMouseEvent*>(event);
        // Where the user lets go is its place.
        window->move(clamped(window, move->globalPos() - m_dragOffset));
        window->setProperty(kObjectCardPlace, window->pos());
        return true;
    } else if (event->type() == QEvent::MouseButtonRelease && m_dragged == window) {
        m_dragged = nullptr;
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kvon
