// The checks of a statement: whether its documents add up to its own totals, which the reader
// refuses it for, and whose accounts, which the window and the command line ask about.
#include "statements/statement_checks.h"
#include "statements/statement_reader.h"

#include <gtest/gtest.h>

namespace {

const QString kOwn = QStringLiteral("KZ12722S000012345678");

Statement read(const QByteArray &bytes)
{
    const auto result = readStatement(bytes, {kOwn});
    EXPECT_TRUE(std::holds_alternative<Statement>(result))
        << std::get<StatementRefusal>(result).text().toStdString();
    return std::holds_alternative<Statement>(result) ? std::get<Statement>(result) : Statement();
}

// A day's section with these totals over an incoming 300.00 and an outgoing 100.00.
QByteArray dayWith(const char *totals)
{
    return QByteArray("1CClientBankExchange\nСекцияРасчСчет\nДатаНачала=01.12.2026\n"
                      "ДатаКонца=01.12.2026\nРасчСчет=KZ12722S000012345678\n") +
           totals +
           "КонецРасчСчет\n"
           "СекцияДокумент=Платежное поручение\nНомерДокумента=1\nДатаДокумента=01.12.2026\n"
           "Сумма=300\nПлательщикИИК=KZ75125KZT1001300335\nПолучательИИК=KZ12722S000012345678\n"
           "КонецДокумента\n"
           "СекцияДокумент=Платежное поручение\nНомерДокумента=2\nДатаДокумента=01.12.2026\n"
           "Сумма=100\nПлательщикИИК=KZ12722S000012345678\nПолучательИИК=KZ75125KZT1001300335\n"
           "КонецДокумента\nКонецФайла\n";
}

// A reason of "" for totals that add up, the statement being read.
struct TotalsCase {
    const char *name;
    const char *totals;
    const char *reason;
};

void PrintTo(const TotalsCase &c, std::ostream *os)
{
    *os << c.name;
}

const TotalsCase kTotals[] = {
    {"AllAgree",
     "НачальныйОстаток=50\nВсегоПоступило=300.00\nВсегоСписано=100\nКонечныйОстаток=250\n", ""},
    {"NoTotalsNothingToCheck", "", ""},
    {"OnlyTheTurnoversGiven", "ВсегоПоступило=300\nВсегоСписано=100\n", ""},
    {"OnlyTheBalancesGivenAddUpByTheDocuments", "НачальныйОстаток=50\nКонечныйОстаток=250\n", ""},
    {"BalanceWithinHalfATiyn", "НачальныйОстаток=50\nКонечныйОстаток=250.004\n", ""},
    {"OnlyTheBalancesGivenDoNotAddUp", "НачальныйОстаток=50\nКонечныйОстаток=250.01\n",
     "итоги по счету KZ12722S000012345678 не сходятся: остаток на конец 50.00 + 300.00 − "
     "100.00 = 250.00, по выписке 250.01"},
    {"IncomeDiffersFromTheDocuments",
     "НачальныйОстаток=50\nВсегоПоступило=400\nВсегоСписано=100\nКонечныйОстаток=350\n",
     "итоги по счету KZ12722S000012345678 не сходятся: поступило по документам 300.00, по "
     "итогам выписки 400.00"},
    {"OutgoAndClosingDiffer",
     "НачальныйОстаток=50\nВсегоПоступило=300\nВсегоСписано=90\nКонечныйОстаток=250\n",
     "итоги по счету KZ12722S000012345678 не сходятся: списано по документам 100.00, по итогам "
     "выписки 90.00; остаток на конец 50.00 + 300.00 − 90.00 = 260.00, по выписке 250.00"},
};

class StatementTotals : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(StatementTotals, ThatDoNotAddUpRefuseTheFileWithTheFigures)
{
    const auto result = readStatement(dayWith(GetParam().totals), {kOwn});
    const QString reason = QString::fromUtf8(GetParam().reason);
    if (reason.isEmpty()) {
        EXPECT_TRUE(std::holds_alternative<Statement>(result))
            << std::get<StatementRefusal>(result).text().toStdString();
        return;
    }
    ASSERT_TRUE(std::holds_alternative<StatementRefusal>(result));
    EXPECT_EQ(std::get<StatementRefusal>(result).line, 2); // the section's
    EXPECT_EQ(std::get<StatementRefusal>(result).reason, reason);
}

INSTANTIATE_TEST_SUITE_P(Sections, StatementTotals, ::testing::ValuesIn(kTotals),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StatementAccounts, ThoseNotAmongTheRequisitesAreAskedAbout)
{
    const Statement statement = read(dayWith(""));
    EXPECT_TRUE(foreignAccounts(statement, {QStringLiteral("kz12722s 0000 1234 5678")}).isEmpty());
    const QStringList foreign =
        foreignAccounts(statement, {QStringLiteral("KZ346010002000123456")});
    EXPECT_EQ(foreign, QStringList{kOwn});
    EXPECT_EQ(foreignAccountQuestion(foreign),
              QStringLiteral("Счет KZ12722S000012345678 не найден в реквизитах. Загрузить все "
                             "равно?"));
}

} // namespace
