#include "date_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

// A key that people type between the parts of a date.
bool isSeparator(const QKeyEvent *event)
{
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    const QString text = event->text();
    return text.size() == 1 && (text.at(0).isPunct() || text.at(0) == QLatin1Char(' '));
}

} // namespace

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    lineEdit()->installEventFilter(this);
}

QList<QRegularExpressionMatch> DateEdit::parts(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QList<QRegularExpressionMatch> found;
    for (const QRegularExpressionMatch &m : digits.globalMatch(text))
        found.append(m);
    return found;
}

bool DateEdit::namesNoDate(const QString &text) const
{
    const QList<QRegularExpressionMatch> numbers = parts(text);
    if (numbers.size() != sectionCount())
        return false;
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < sectionCount(); ++i) {
        const QString number = numbers.at(i).captured();
        switch (sectionAt(i)) {
        case DaySection:
            day = number.toInt();
            break;
        case MonthSection:
            month = number.toInt();
            break;
        case YearSection:
            // A year still being typed ("202") says nothing yet.
            if (number.size() < 4)
                return false;
            year = number.toInt();
            break;
        default:
            return false;
        }
    }
    // Each part could be a date's (Qt refuses a month 13 itself); together they are none.
    return day >= 1 && day <= 31 && month >= 1 && month <= 12 && !QDate::isValid(year, month, day);
}

QValidator::State DateEdit::validate(QString &input, int &pos) const
{
    // Qt's parser turns a day the month does not have into the month's last day (31.02
    // becomes 28.02) without a word; a wrong date stays as typed for the user to mend.
    if (namesNoDate(input))
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

void DateEdit::fixup(QString &input) const
{
    // Left as it is, the text is not taken: leaving the field puts the previous date back.
    if (!namesNoDate(input))
        QDateEdit::fixup(input);
}

bool DateEdit::focusNextPrevChild(bool next)
{
    if (namesNoDate(text())) {
        QApplication::beep();
        return true;
    }
    // The parts of the date are not stops of their own: Tab leaves the field.
    return QWidget::focusNextPrevChild(next);
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier) ||
        (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier)) {
        m_movedOnByTyping = false;
        dropCalendar();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool digit = event->text().size() == 1 && event->text().at(0).isDigit();
    if ((enter || (digit && !lineEdit()->hasSelectedText())) && namesNoDate(text())) {
        // A date that does not exist is not taken and stays as typed until it is mended:
        // Enter would put the previous date back and press the window's default button, and
        // further digits would land in its last part.
        QApplication::beep();
        event->accept();
        return;
    }
    if (isSeparator(event)) {
        // Qt's editor would take a separator for a move to the next field of the window
        // (the parts are not Tab stops here) or drop it when it is not the format's own.
        if (!m_movedOnByTyping)
            moveToNextPart();
        m_movedOnByTyping = false;
        event->accept();
        return;
    }
    const Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    m_movedOnByTyping = digit && currentSection() != before;
}

// The parts are marked through the text rather than by setSelectedSection or a move of the
// cursor, which first take the date as it stands: a day the month lacks (29.02 before the
// leap year is typed) would be changed, or the previous date put back.

void DateEdit::moveToNextPart()
{
    const QList<QRegularExpressionMatch> numbers = parts(text());
    const int index = currentSectionIndex();
    if (index < 0 || index + 1 >= sectionCount() || numbers.size() != sectionCount())
        return;
    // A day or month typed as one digit ("1.3.2026") is written in full before moving on.
    const QRegularExpressionMatch &current = numbers.at(index);
    const QString pattern = sectionAt(index) == DaySection     ? QStringLiteral("dd")
                            : sectionAt(index) == MonthSection ? QStringLiteral("MM")
                                                               : QString();
    const int added = pattern.isEmpty() || !displayFormat().contains(pattern)
                          ? 0
                          : std::max(0, 2 - int(current.capturedLength()));
    if (added > 0) {
        lineEdit()->setSelection(current.capturedStart(), current.capturedLength());
        lineEdit()->insert(current.captured().rightJustified(2, QLatin1Char('0')));
    }
    const QRegularExpressionMatch &next = numbers.at(index + 1);
    lineEdit()->setSelection(next.capturedStart() + added, next.capturedLength());
}

void DateEdit::markPartAt(int position)
{
    const QList<QRegularExpressionMatch> numbers = parts(text());
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        if (position <= numbers.at(i).capturedEnd() || i + 1 == numbers.size()) {
            lineEdit()->setSelection(numbers.at(i).capturedStart(), numbers.at(i).capturedLength());
            return;
        }
    }
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    m_movedOnByTyping = false;
    m_dateOnEntry = date();
    QDateEdit::focusInEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    // Typing took each date on the way ("31" on 17.03 made 31.03); a date that does not
    // exist leaves none of them behind.
    if (namesNoDate(text()))
        setDate(m_dateOnEntry);
    QDateEdit::focusOutEvent(event);
}

void DateEdit::dropCalendar()
{
    // The calendar opens on a press of its button; the button is where the style puts the
    // arrow of an editable combo box.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect button =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(button.center()),
                      mapToGlobal(QPointF(button.center())), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    mousePressEvent(&press);
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && namesNoDate(text())) {
        // The user comes to mend a date that does not exist: the part clicked is marked
        // for typing over, and the text stays as it is.
        setFocus(Qt::MouseFocusReason);
        markPartAt(lineEdit()->cursorPositionAt(static_cast<QMouseEvent *>(event)->pos()));
        return true;
    }
    // A click (not a drag) into the text marks the part it landed on, so that what is typed
    // next replaces it rather than being squeezed between its digits.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
        !lineEdit()->hasSelectedText() && currentSection() != NoSection) {
        m_movedOnByTyping = false;
        setSelectedSection(currentSection());
    }
    return QDateEdit::eventFilter(watched, event);
}
