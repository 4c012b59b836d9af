#include "DesignSpeedEditor.h"

#include <Oriv_Platform/Units/UnitConverter.h>
#include <UIPlatform/API/LabeledEditableText.h>
#include <UIPlatform/API/Qt/Validators.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

#include <cmath>

namespace kvon {

namespace {

std::string dseText(const char* source)
{
    return QCoreApplication::translate("kvon::DesignSpeedEditor", source).toStdString();
}

// The integer validator that also takes an empty text.
constexpr int kIntegerOrEmpty = 2;

// Notes that the field refused what it held as the focus left it. OK takes
// the focus from the field before it asks to accept: a refusal on that way
// keeps the dialog open, an older one (the user has seen it) does not.
class DseRefusalWatch : public QObject {
public:
    bool refusedJustNow = false;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* line = qobject_cast<QLineEdit*>(watched);
        if (line && event->type() == QEvent::FocusOut && line->validator() && line->isModified()) {
            QString text = line->text();
            int at = 0;
            if (line->validator()->validate(text, at) != QValidator::Acceptable) {
                refusedJustNow = true;
                QTimer::singleShot(0, this, [this] { refusedJustNow = false; });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

DesignSpeedEditor::DesignSpeedEditor()
    : uiplatform::dialog::Dialog(nullptr, dseText("Design Speed"), "DesignSpeedEditor", 0x1 | 0x10,
                                 L"road/DesignSpeedEditorDialog.qss")
    , m_refusalWatch(std::make_unique<DseRefusalWatch>())
{
    auto section = std::make_shared<uiplatform::panel::Section>("DesignSpeed Editor", false, false,
                                                                "designSpeedEditor", L"", L"");
    valueField = std::make_shared<uiplatform::controls::LabeledEditableText>(dseText("Enter Design Speed:"), "30",
                                                                             true, "integerText", L"");
    valueField->setValidator(kIntegerOrEmpty);
    section->createRow(valueField, "", L"", L"");
    addWidget(section);
    setButtonText(0x1, dseText("Ok"));
    setButtonText(0x10, dseText("Cancel"));
    if (QWidget* widget = valueField->getQWidget())
        for (QLineEdit* line : widget->findChildren<QLineEdit*>())
            line->installEventFilter(m_refusalWatch.get());
    acceptRequested.connect([watch = static_cast<DseRefusalWatch*>(m_refusalWatch.get())](bool* accept) {
        if (watch->refusedJustNow)
            *accept = false;
    });
}

DesignSpeedEditor::~DesignSpeedEditor()
{
    acceptRequested.disconnect_all(false);
    valueField.reset();
}

void DesignSpeedEditor::setSpeedRange(double minimum, double maximum)
{
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || minimum > maximum)
        return;
    // Typed in the display unit, whole numbers: the bounds rounded inwards.
    const Unit unit = uiplatform::service::UIPlatform::GetUnit(UT_Speed);
    const long long low = (long long)std::ceil(UnitConverter::MetersToUnit(unit, minimum) - 1e-9);
    const long long high = (long long)std::floor(UnitConverter::MetersToUnit(unit, maximum) + 1e-9);
    if (low > high)
        return;
    QWidget* widget = valueField->getQWidget();
    if (!widget)
        return;
    auto* validator = new uiplatform::qt::Validators::IntegerValidatorWithEmpty(low, high, widget);
    valueField->setQValidator(validator);
    // The field starts on a speed it takes.
    const long long shown = std::stoll(valueField->getValue().empty() ? "0" : valueField->getValue());
    if (shown < low || shown > high)
        valueField->setValue(std::to_string(shown < low ? low : high));
}

bool DesignSpeedEditor::exec()
{
    valueField->setEnableEditIndicator(true);
    return uiplatform::dialog::Dialog::exec();
}

std::string DesignSpeedEditor::getValue() const
{
    return valueField->getValue();
}

} // namespace kvon
