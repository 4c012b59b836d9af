// Bindable UIs: their bindings, the registry that routes movie commands to
// them, and Qt controls of a movie bound to the bindings.

#include <Oriv_Flarex/FlarexBindableUI.h>
#include <Oriv_Flarex/FlarexBindableUIManager.h>
#include <Oriv_Flarex/FlarexBinding.h>
#include <Oriv_Flarex/FlarexControlBinder.h>

#include <common/TestSupport.h>

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using kvon::Dom;
using kvon::FlarexBindableUI;
using kvon::FlarexBindableUIManager;
using kvon::FlarexBinding;
using kvon::FlarexBindingFlags;
using Flags = kvon::FlarexBindingFlags;

TEST(FlarexBinding, EveryChangeIsAStateChangeAndOnlyTheUsersAValueChange)
{
    FlarexBinding binding("title");
    std::vector<std::string> states;
    std::vector<std::string> edits;
    QObject::connect(&binding, &FlarexBinding::stateChanged,
                     [&states](const std::string& flag, const Dom& value) { states.push_back(flag + value.ToJson()); });
    QObject::connect(&binding, &FlarexBinding::valueChanged,
                     [&edits](const std::string& flag, const Dom& value) { edits.push_back(flag + value.ToJson()); });
    EXPECT_TRUE(binding.setValueAt(Flags::Value, Dom("A"), nullptr, false));
    EXPECT_FALSE(binding.setValueAt(Flags::Value, Dom("A"), nullptr, false));
    EXPECT_TRUE(binding.setValueAt(Flags::Enabled, Dom(false), nullptr, true));
    EXPECT_FALSE(binding.setValueAt(Flags::Enabled, Dom(false), nullptr, true));
    EXPECT_EQ(states, (std::vector<std::string>{"value\"A\"", "enabledfalse"}));
    EXPECT_EQ(edits, (std::vector<std::string>{"enabledfalse"}));
    EXPECT_EQ(binding.toDom().ToJson(), R"({"value":"A","enabled":false})");
    EXPECT_TRUE(binding.valueAt(Flags::Tooltip).isNull());
}

TEST(FlarexBinding, AChoiceShowsATextTitleAndTakesOnlyAnEntryFromAForm)
{
    kvon::FlarexValueBindingWithEnums choice("nav", Dom::FromJson(R"(["A","B"])"));
    EXPECT_TRUE(choice.setValueAt(Flags::Value, Dom("Bridges"), nullptr, false));
    EXPECT_EQ(choice.index(), -1) << "a title chooses nothing";
    choice.setEnums(Dom::FromJson(R"(["A"])"), nullptr);
    EXPECT_EQ(choice.valueAt(Flags::Value).asString(), "Bridges") << "new entries keep the title";
    const struct {
        const char* value;
        bool taken;
    } fromForm[] = {{"-1", false}, {"1", false}, {"\"A\"", false}, {"0", true}};
    for (const auto& row : fromForm)
        EXPECT_EQ(choice.setValueAt(Flags::Value, Dom::FromJson(row.value), nullptr, true), row.taken) << row.value;
    EXPECT_EQ(choice.index(), 0);
}

TEST(FlarexBinding, EnumBindingsKeepAValidIndex)
{
    kvon::FlarexValueBindingWithEnums choice("unit", Dom::FromJson(R"(["m","ft","km"])"));
    EXPECT_EQ(choice.index(), -1);
    const struct {
        const char* value;
        bool taken;
        int index;
    } cases[] = {{"2", true, 2}, {"3", false, 2}, {"-2", false, 2}, {"\"1\"", false, 2}, {"0", true, 0}};
    for (const auto& row : cases) {
        EXPECT_EQ(choice.setValueAt(Flags::Value, Dom::FromJson(row.value), nullptr, true), row.taken) << row.value;
        EXPECT_EQ(choice.index(), row.index) << row.value;
    }
    choice.setValueAt(Flags::Value, Dom(2), nullptr, false);
    choice.setEnums(Dom::FromJson(R"(["m"])"), nullptr);
    EXPECT_EQ(choice.index(), -1) << "the chosen entry is gone";
    EXPECT_EQ(choice.enums().ToJson(), R"(["m"])");

    kvon::FlarexSimpleValueBinding simple("n", Dom(3));
    EXPECT_EQ(simple.value().asInt(), 3);
    EXPECT_TRUE(simple.setValue(Dom(4), nullptr, false));
    EXPECT_EQ(simple.value().asInt(), 4);
}

TEST(FlarexBindableUI, BindingsByNameAndUidsOfTheirOwn)
{
    FlarexBindableUI first(static_cast<kvon::FlashGizmo*>(nullptr));
    FlarexBindableUI second(static_cast<kvon::FlashGizmo*>(nullptr));
    EXPECT_NE(first.uid(), second.uid());
    EXPECT_EQ(first.uid().rfind(L"ui-", 0), 0u);

    auto title = std::make_shared<kvon::FlarexSimpleValueBinding>("title", Dom("T"));
    EXPECT_TRUE(first.addBinding(title));
    EXPECT_FALSE(first.addBinding(std::make_shared<FlarexBinding>("title")));
    EXPECT_FALSE(first.addBinding(nullptr));
    EXPECT_EQ(first.binding("title"), title.get());
    EXPECT_EQ(first.getBindingByName("title"), title.get());
    EXPECT_EQ(first.getBindingByName("other"), nullptr);
    EXPECT_EQ(first.bindings().size(), 1u);

    int synced = 0;
    QObject::connect(&first, &FlarexBindableUI::bindingsSynced, [&synced] { ++synced; });
    first.syncUI();
    EXPECT_EQ(synced, 1);
}

TEST(FlarexBindableUIManager, RoutesACommandToTheUIOfThatUid)
{
    FlarexBindableUIManager& registry = FlarexBindableUIManager::Instance();
    auto card = std::make_shared<FlarexBindableUI>(static_cast<kvon::FlashGizmo*>(nullptr));
    std::vector<std::string> seen;
    card->AddHandler("Close", [&seen](const Dom& args) { seen.push_back(args.ToJson()); });
    EXPECT_TRUE(registry.addUI(card));
    EXPECT_EQ(registry.findUI(card->uid()), card);

    EXPECT_TRUE(registry.dispatchCommand(card->uid(), "Close", Dom::FromJson("[1,\"x\"]")));
    EXPECT_FALSE(registry.dispatchCommand(L"nobody", "Close", Dom()));
    EXPECT_EQ(seen, std::vector<std::string>{"[1,\"x\"]"});

    EXPECT_TRUE(registry.removeUI(card, true));
    EXPECT_FALSE(registry.removeUI(card, true));
    EXPECT_EQ(registry.findUI(card->uid()), nullptr);
    EXPECT_FALSE(registry.dispatchCommand(card->uid(), "Close", Dom()));
}

TEST(FlarexControlBinder, ControlsFollowTheirBindingsAndWriteBack)
{
    oriv::test::app();
    FlarexBindableUI ui(static_cast<kvon::FlashGizmo*>(nullptr));
    auto action = std::make_shared<kvon::FlarexSimpleValueBinding>("run", Dom("Run"));
    action->setValueAt(Flags::Tooltip, Dom("Runs it"), &ui, false);
    auto name = std::make_shared<kvon::FlarexSimpleValueBinding>("name", Dom("Bridge"));
    auto unit = std::make_shared<kvon::FlarexValueBindingWithEnums>("unit", Dom::FromJson(R"(["m","ft"])"));
    unit->setValueAt(Flags::Value, Dom(1), &ui, false);

    QPushButton button;
    QLabel label;
    QLineEdit edit;
    QComboBox box;
    kvon::FlarexControlBinder::bindButton(&button, action.get());
    kvon::FlarexControlBinder::bindLabel(&label, name.get());
    kvon::FlarexControlBinder::bindLineEdit(&edit, name.get(), &ui);
    kvon::FlarexControlBinder::bindComboBox(&box, unit.get(), &ui);

    EXPECT_EQ(button.text(), QStringLiteral("Run"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Runs it"));
    EXPECT_EQ(label.text(), QStringLiteral("Bridge"));
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(box.currentIndex(), 1);

    int clicks = 0;
    QObject::connect(action.get(), &FlarexBinding::clicked, [&clicks] { ++clicks; });
    button.click();
    EXPECT_EQ(clicks, 1);
    action->setValueAt(Flags::Enabled, Dom(false), &ui, false);
    EXPECT_FALSE(button.isEnabled());

    edit.setText(QStringLiteral("Pier"));
    Q_EMIT edit.editingFinished();
    EXPECT_EQ(name->value().asString(), "Pier");
    EXPECT_EQ(label.text(), QStringLiteral("Pier")) << "the label follows the edit through the binding";
    name->setValueAt(Flags::Editable, Dom(false), &ui, false);
    EXPECT_TRUE(edit.isReadOnly());

    Q_EMIT box.activated(0);
    EXPECT_EQ(unit->index(), 0);
    unit->setEnums(Dom::FromJson(R"(["mm"])"), &ui);
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(box.itemText(0), QStringLiteral("mm"));

    // A binding that goes first leaves the control alone.
    action.reset();
    button.click();
    EXPECT_EQ(clicks, 1);
}

// A warning colour shows through the card's own style sheet, which names a
// colour for every label; an empty chooser shows no button.
TEST(FlarexControlBinder, ColoursShowUnderAStyledCardAndEmptyChoosersHide)
{
    oriv::test::app();
    FlarexBindableUI ui(static_cast<kvon::FlashGizmo*>(nullptr));
    auto state = std::make_shared<kvon::FlarexSimpleValueBinding>("state", Dom("FAILING FAILING"));
    auto none = std::make_shared<kvon::FlarexValueBindingWithEnums>("none", Dom::Array());
    ui.addBinding(state);
    ui.addBinding(none);
    QWidget card;
    card.setStyleSheet(QStringLiteral("QLabel { color: rgb(220, 224, 228); background: rgb(38, 42, 48); }"));
    auto* layout = new QVBoxLayout(&card);
    auto* label = new QLabel(&card);
    label->setObjectName(QStringLiteral("state"));
    QFont big = label->font();
    big.setPointSize(20);
    label->setFont(big);
    layout->addWidget(label);
    auto* chooser = new QToolButton(&card);
    chooser->setObjectName(QStringLiteral("none"));
    layout->addWidget(chooser);
    ASSERT_EQ(kvon::FlarexControlBinder::bindForm(&card, &ui, QVariant()), 2);
    card.show();
    EXPECT_FALSE(chooser->isVisible());

    const auto reddish = [label] {
        const QImage drawn = label->grab().toImage();
        int count = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor c = drawn.pixelColor(x, y);
                count += c.red() > 150 && c.green() < 120 && c.blue() < 120;
            }
        return count;
    };
    EXPECT_EQ(reddish(), 0);
    state->setValueAt("textColor", Dom(0xD84B44), &ui, false);
    EXPECT_GT(reddish(), 20);
    state->setValueAt("textColor", Dom(0), &ui, false);
    EXPECT_EQ(reddish(), 0);

    none->setValueAt(kvon::FlarexValueBindingWithEnums::Enums, Dom::FromJson(R"(["A"])"), &ui, false);
    EXPECT_TRUE(chooser->isVisible());

    // A link's binding has no value: the form's own text stays.
    auto link = std::make_shared<kvon::FlarexSimpleValueBinding>("link", Dom());
    ui.addBinding(link);
    auto* button = new QPushButton(QStringLiteral("More info"), &card);
    button->setObjectName(QStringLiteral("link"));
    layout->addWidget(button);
    kvon::FlarexControlBinder::bindButton(button, link.get());
    EXPECT_EQ(button->text(), QStringLiteral("More info"));
    link->setValueAt(kvon::FlarexBindingFlags::Editable, Dom(true), &ui, false);
    EXPECT_EQ(button->text(), QStringLiteral("More info"));
    link->setValueAt(kvon::FlarexBindingFlags::Value, Dom("Help"), &ui, false);
    EXPECT_EQ(button->text(), QStringLiteral("Help"));
}

// A form's controls found by name, showing what the owner pushes without
// reporting it as an edit, and reporting what the user does.
TEST(FlarexControlBinder, AFormBindsItsControlsByName)
{
    oriv::test::app();
    FlarexBindableUI ui(static_cast<kvon::FlashGizmo*>(nullptr));
    auto job = std::make_shared<kvon::FlarexSimpleValueBinding>("job", Dom("J1"));
    auto toggle = std::make_shared<kvon::FlarexSimpleValueBinding>("toggle", Dom(false));
    auto nav = std::make_shared<kvon::FlarexValueBindingWithEnums>("nav", Dom::FromJson(R"(["A","B","C"])"));
    auto state = std::make_shared<kvon::FlarexSimpleValueBinding>("state", Dom("Idle"));
    for (const auto& binding : std::initializer_list<std::shared_ptr<FlarexBinding>>{job, toggle, nav, state})
        ui.addBinding(binding);

    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    const auto add = [&form, layout](QWidget* control, const char* name) {
        control->setObjectName(QString::fromLatin1(name));
        layout->addWidget(control);
        return control;
    };
    auto* jobName = static_cast<QLabel*>(add(new QLabel(&form), "job_name"));
    auto* jobEdit = static_cast<QLineEdit*>(add(new QLineEdit(&form), "job"));
    auto* check = static_cast<QCheckBox*>(add(new QCheckBox(&form), "toggle"));
    auto* chooser = static_cast<QToolButton*>(add(new QToolButton(&form), "nav"));
    auto* stateLabel = static_cast<QLabel*>(add(new QLabel(&form), "state"));
    add(new QLabel(&form), "unbound");
    EXPECT_EQ(kvon::FlarexControlBinder::bindForm(&form, &ui, QVariant()), 4);

    std::vector<std::string> edits;
    for (const auto& binding : ui.bindings())
        QObject::connect(binding.get(), &FlarexBinding::valueChanged,
                         [&edits, name = binding->name()](const std::string& flag, const Dom& value) {
                             edits.push_back(name + "." + flag + "=" + value.ToJson());
                         });

    // The owner's state: shown, never an edit.
    job->setValueAt(Flags::PropertyName, Dom("Job name"), &ui, false);
    job->setValueAt("validator", Dom("numeric"), &ui, false);
    toggle->setValueAt("label", Dom("Bridges"), &ui, false);
    toggle->setValue(Dom(true), &ui, false);
    nav->setValueAt(Flags::Value, Dom("Bridge 1"), &ui, false);
    state->setValueAt("textColor", Dom(0xD84B44), &ui, false);
    state->setValueAt("textBold", Dom(true), &ui, false);
    state->setValueAt("textItalic", Dom(true), &ui, false);
    EXPECT_EQ(jobEdit->text(), QStringLiteral("J1"));
    EXPECT_EQ(jobName->text(), QStringLiteral("Job name"));
    EXPECT_NE(jobEdit->validator(), nullptr);
    EXPECT_EQ(check->text(), QStringLiteral("Bridges"));
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(chooser->text(), QStringLiteral("Bridge 1"));
    ASSERT_NE(chooser->menu(), nullptr);
    EXPECT_EQ(chooser->menu()->actions().size(), 3);
    EXPECT_EQ(stateLabel->palette().color(QPalette::WindowText), QColor(0xD8, 0x4B, 0x44));
    EXPECT_TRUE(stateLabel->font().bold());
    EXPECT_TRUE(stateLabel->font().italic());
    state->setValueAt("textColor", Dom(0), &ui, false);
    EXPECT_EQ(stateLabel->palette().color(QPalette::WindowText), form.palette().color(QPalette::WindowText));
    EXPECT_TRUE(edits.empty());

    // The user's edits.
    jobEdit->setText(QStringLiteral("12"));
    Q_EMIT jobEdit->editingFinished();
    check->click();
    chooser->menu()->actions().at(2)->trigger();
    EXPECT_EQ(chooser->text(), QStringLiteral("C"));
    EXPECT_EQ(edits, (std::vector<std::string>{"job.value=\"12\"", "toggle.value=false", "nav.value=2"}));

    job->setValueAt(Flags::Editable, Dom(false), &ui, false);
    jobEdit->setText(QStringLiteral("13"));
    Q_EMIT jobEdit->editingFinished();
    EXPECT_EQ(job->value().asString(), "12") << "a read-only field commits nothing";
    job->setValueAt(Flags::Visible, Dom(false), &ui, false);
    EXPECT_TRUE(jobName->isHidden()) << "the row's name goes with its field";
}

} // namespace
