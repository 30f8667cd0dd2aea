// A date typed as it is written, with its dots, into each kind of date field of the windows.

#include "app/payment_dialog.h"
#include "app/tfrm_dolzhniki.h"
#include "editor/document_editor.h"
#include "main_window_test.h"
#include "ui/date_edit.h"
#include "window_driver.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using WindowUse = std::function<void(QWidget &)>;

class TypedDates;

struct TypedDateCase {
    const char *window;
    const char *field; // the DateEdit's objectName
    // Opens the window over the demo database, hands it to use, and closes it.
    std::function<void(TypedDates &, const WindowUse &use)> open;
};

void PrintTo(const TypedDateCase &c, std::ostream *os)
{
    *os << c.window << ": " << c.field;
}

class TypedDates : public MainWindowTest, public ::testing::WithParamInterface<TypedDateCase> {
public:
    TypedDates() : MainWindowTest(TempDatabase::Demo) {}

    void openRegister(const WindowUse &use)
    {
        openWindow();
        use(*window);
    }

    void openEditor(const WindowUse &use, bool dueDate)
    {
        openWindow();
        openDocumentEditor(dm, prompts, DocumentPickers{}, EditorMode::Current, window.get(),
                           [&](QDialog &editor) {
                               editor.show();
                               auto *due = child<QCheckBox>(editor, "chkOplatitDo");
                               if (dueDate && !due->isChecked())
                                   due->click();
                               use(editor);
                               click(editor, "btnCancel");
                               return editor.result();
                           });
    }

    void openPayment(const WindowUse &use)
    {
        PaymentDialog dialog(prompts, Payment{});
        dialog.show();
        use(dialog);
    }

    void openDebtors(const WindowUse &use)
    {
        TfrmDolzhniki debtors(dm, prompts, [](const auto &, const auto &) {});
        debtors.show();
        use(debtors);
    }
};

// What each text field of the window shows, by name.
std::map<QString, QString> fieldTexts(const QWidget &window)
{
    std::map<QString, QString> texts;
    for (const QLineEdit *edit : window.findChildren<QLineEdit *>()) {
        // A spin box's own line edit is the spin box's text, below.
        if (!qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
            texts[edit->objectName()] = edit->text();
    }
    for (const QAbstractSpinBox *box : window.findChildren<QAbstractSpinBox *>())
        texts[box->objectName()] = box->text();
    return texts;
}

TEST_P(TypedDates, AreTheDateTypedAndNothingLandsInTheNextField)
{
    const TypedDateCase &c = GetParam();
    c.open(*this, [&](QWidget &window) {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        auto *date = child<DateEdit>(window, c.field);
        ASSERT_TRUE(date && date->isEnabled());
        std::map<QString, QString> others = fieldTexts(window);
        others.erase(date->objectName());

        // A click on the day, then the keys as a person types them, each to whatever has
        // the keyboard at that moment.
        QLineEdit &text = *date->findChild<QLineEdit *>();
        QTest::mouseClick(&text, Qt::LeftButton, {},
                          QPoint(text.contentsRect().left() + 6, text.height() / 2));
        ASSERT_TRUE(date->hasFocus());
        QTest::keyClicks(nullptr, QStringLiteral("10.03.2026"));
        EXPECT_TRUE(date->hasFocus()) << "the typing left the field for "
                                      << qPrintable(QApplication::focusWidget()->objectName());
        // Leaving it takes the date where the window reads it only then (the debtors').
        QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Tab);

        EXPECT_EQ(date->date(), QDate(2026, 3, 10));
        std::map<QString, QString> after = fieldTexts(window);
        after.erase(date->objectName());
        EXPECT_EQ(after, others) << "another field took some of the typing";
    });
}

INSTANTIATE_TEST_SUITE_P(
    EachKindOfDateField, TypedDates,
    ::testing::Values(
        TypedDateCase{"payment", "dateOpl",
                      [](TypedDates &t, const WindowUse &use) { t.openPayment(use); }},
        TypedDateCase{"invoice", "dateSchet",
                      [](TypedDates &t, const WindowUse &use) { t.openEditor(use, false); }},
        TypedDateCase{"due date", "dtpOplatitDo",
                      [](TypedDates &t, const WindowUse &use) { t.openEditor(use, true); }},
        TypedDateCase{"register from", "date1",
                      [](TypedDates &t, const WindowUse &use) { t.openRegister(use); }},
        TypedDateCase{"register to", "date2",
                      [](TypedDates &t, const WindowUse &use) { t.openRegister(use); }},
        TypedDateCase{"debtors", "dtpNaDatu",
                      [](TypedDates &t, const WindowUse &use) { t.openDebtors(use); }}),
    [](const auto &info) { return std::string(info.param.field); });

} // namespace
