#pragma once

#include <QDateEdit>
#include <QRegularExpressionMatch>

// A date field as desktop users know it: one Tab stop for the whole date, a click marks
// the day, month or year under the mouse so that typing replaces it, a date typed as it is
// written ("10.03.2026", or with "/", "-" or ",") is that date, and the calendar drops down
// from the button at the right (or with Alt+Down and F4). A date that does not exist
// (31.02.2026) stays in the field as typed and is not taken: Tab, Enter and a separator
// do not leave it, a click marks the part to mend, and leaving it by the mouse puts back
// the date the field had.
// Windows built in Designer promote their QDateEdit to this class (header date_edit.h).
class DateEdit : public QDateEdit {
    Q_OBJECT

public:
    explicit DateEdit(QWidget *parent = nullptr);

    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dropCalendar();
    void moveToNextPart();
    void markPartAt(int position);
    // The runs of digits of the text: the day, month and year as they stand.
    static QList<QRegularExpressionMatch> parts(const QString &text);
    // The text's numbers are a day, a month and a year that each could be a date's but
    // together make none (31.02.2026).
    bool namesNoDate(const QString &text) const;
    // True after a digit that filled a part of the date moved the typing on to the next
    // part: the separator the user types next has already been passed.
    bool m_movedOnByTyping = false;
    QDate m_dateOnEntry;
};
