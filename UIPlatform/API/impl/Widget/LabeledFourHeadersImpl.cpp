/*
 * Drives a row made of a name label and four text columns, and can swap the name for an animation.
 * Column texts are kept here as well as in the row, which lets setColumn skip repeats and lets
 * progress mode refill the first column. The movie belongs to this object and is only lent to the
 * label.
 */
#include <UIPlatform/API/impl/Widget/LabeledFourHeadersImpl.h>

#include <UIPlatform/API/Qt/QElideLabel.h>

#include <QMovie>

namespace kvon {

LabeledFourHeadersImpl::LabeledFourHeadersImpl(const std::wstring& styleSheet)
    : WidgetImpl(std::wstring(), std::wstring())
    , m_widget(new LabeledFourHeadersQWidget())
{
    setStyleSheetFileName(styleSheet.empty() ? std::wstring(L"LabeledFourHeaders.qss") : styleSheet, std::wstring());
}

LabeledFourHeadersImpl::~LabeledFourHeadersImpl()
{
    // The label lets go of the movie before it is destroyed, and the row goes last. If Qt already
    // deleted the row, data() is null and the delete does nothing.
    if (m_widget)
        m_widget->nameLabel()->setMovie(nullptr);
    m_movie.reset();
    delete m_widget.data();
}

QWidget* LabeledFourHeadersImpl::getQWidget() const
{
    return m_widget.data();
}

void LabeledFourHeadersImpl::setName(const std::string& name)
{
    if (m_widget)
        m_widget->nameLabel()->setText(QString::fromStdString(name));
}

void LabeledFourHeadersImpl::setNameTooltip(const std::string& tooltip)
{
    if (m_widget)
        m_widget->nameLabel()->setTooltip(QString::fromStdString(tooltip));
}

void LabeledFourHeadersImpl::setColumn(int index, const std::string& text)
{
    // The kept texts start empty, so setColumn(1, "") on a new row does nothing, and an index of
    // -1 or 4 is ignored before the array is touched.
    if (index < 0 || index > 3 || m_columns[index] == text)
        return;
    m_columns[index] = text;
    if (m_widget)
        m_widget->column(index)->setText(QString::fromStdString(text));
}

void LabeledFourHeadersImpl::setNameAsProgress(bool progress)
{
    if (progress) {
        // Made on first use and then reused, so later switches do not load the animation again.
        if (!m_movie)
            m_movie = std::make_unique<QMovie>(QStringLiteral(":/Icons/Common/progress_indicator_small.gif"));
        if (m_widget) {
            m_widget->nameLabel()->setMovie(m_movie.get());
            m_widget->column(0)->setText(QString::fromStdString(m_columns[0]));
        }
        m_movie->start();
        return;
    }
    if (m_movie)
        m_movie->stop();
    if (m_widget) {
        m_widget->nameLabel()->setMovie(nullptr);
        // Only the shown text is cleared. m_columns[0] keeps its value, and the next switch to
        // progress writes it back.
        m_widget->column(0)->setText(QString());
    }
}

} // namespace kvon
