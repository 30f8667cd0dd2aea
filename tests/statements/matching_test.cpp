// Which open documents an incoming payment pays: the numbers a purpose names, and the rules.
#include "statements/invoice_numbers.h"
#include "statements/matching.h"

#include <gtest/gtest.h>

namespace {

struct NumbersCase {
    const char *purpose;
    std::vector<int> numbers;
};

const NumbersCase kNumbers[] = {
    {"оплата по счету № 12 от 01.12.2026", {12}},
    {"Оплата за товар сч.12", {12}},
    {"счет на оплату 12", {12}},
    {"СФ 12 от 28.11.2026", {12}},
    {"по с/ф №31, в т.ч. НДС 12%", {31}},
    {"Счет-фактура № 0045", {45}},
    {"по счет-фактуре №46", {46}},
    {"счета 12, 13 и №14", {12, 13, 14}},
    {"Оплата по счетам № 1 и № 5", {1, 5}},
    {"Invoice No. 7", {7}},
    {"шот-фактура № 5", {5}},
    {"шот №9 бойынша төлем", {9}},
    {"#88 оплата", {}},
    {"за товар 12 шт. на сумму 1500.00", {}},
    {"договор 12 от 12.12.2026, НДС 12%", {}},
    {"Оплата по договору № 1", {}},
    {"по дог. №3 по сч. 4", {4}},
    {"по контракту №7 от 01.12.2026", {}},
    {"по счету № 5 к договору № 1", {5}},
    {"сч 1234567890123", {}},
};

TEST(InvoiceNumbers, AreThoseThePurposeNames)
{
    for (const NumbersCase &c : kNumbers)
        EXPECT_EQ(invoiceNumbersIn(QString::fromUtf8(c.purpose)), c.numbers) << c.purpose;
}

// A client's open documents: KOD, NUMSCH, NUMSCHF, due, invoice date. Invoice 1 is the oldest.
const std::vector<OpenDocument> kDocuments = {
    {1, 12, 31, 1000, QDate(2026, 11, 5)}, {2, 13, 32, 500, QDate(2026, 11, 6)},
    {3, 14, 33, 500, QDate(2026, 11, 7)},  {4, 7, 0, 2000, QDate(2026, 11, 8)},
    {5, 31, 0, 300, QDate(2026, 11, 9)},   {6, 1, 0, 172950, QDate(2026, 2, 20)},
    {7, 5, 0, 21000, QDate(2026, 3, 1)}};

struct MatchCase {
    const char *name;
    const char *purpose;
    double amount;
    MatchRule rule;
    std::vector<std::pair<int, double>> shares; // KOD, amount
    double advance = 0;
};

void PrintTo(const MatchCase &c, std::ostream *os)
{
    *os << c.name;
}

const MatchCase kMatches[] = {
    {"InvoiceNumberWholeDue",
     "Оплата по счету № 12 от 01.12.2026",
     1000,
     MatchRule::NumberInPurpose,
     {{1, 1000}}},
    {"InvoiceNumberPartOfDue", "сч.12", 600, MatchRule::NumberInPurpose, {{1, 600}}},
    {"VatInvoiceNumber", "с/ф № 32", 500, MatchRule::NumberInPurpose, {{2, 500}}},
    {"InvoiceNumberBeforeVatInvoiceNumber", "СФ 31", 300, MatchRule::NumberInPurpose, {{5, 300}}},
    {"VatInvoiceNumberWhenTheInvoiceCannotTakeIt",
     "СФ 31",
     800,
     MatchRule::NumberInPurpose,
     {{1, 800}}},
    {"NumberBeatsTwoEqualDues", "счет на оплату 13", 500, MatchRule::NumberInPurpose, {{2, 500}}},
    {"ContractNumberIsNoInvoiceNumber",
     "Оплата по договору № 1",
     21000,
     MatchRule::ExactAmount,
     {{7, 21000}}},
    {"SeveralInvoicesPaidByTheirSum",
     "Оплата по счетам № 1 и № 5",
     193950,
     MatchRule::NumberInPurpose,
     {{6, 172950}, {7, 21000}}},
    {"LessThanTheSumPaysTheOldestFirst",
     "Оплата по счетам № 5 и № 1",
     180000,
     MatchRule::NumberInPurpose,
     {{6, 172950}, {7, 7050}}},
    {"AnExactDueAmongTheNamedComesFirst",
     "Оплата по счетам № 1 и № 5",
     21000,
     MatchRule::NumberInPurpose,
     {{7, 21000}}},
    {"OverpaymentLeavesAnAdvance",
     "по счету № 13",
     2000,
     MatchRule::NumberInPurpose,
     {{2, 500}},
     1500},
    {"OverpaymentOfSeveralLeavesAnAdvance",
     "сч. 12, 13",
     1600.5,
     MatchRule::NumberInPurpose,
     {{1, 1000}, {2, 500}},
     100.5},
    {"NoNumberOneExactDue", "оплата за услуги", 2000, MatchRule::ExactAmount, {{4, 2000}}},
    {"NoNumberTwoExactDues", "оплата за услуги", 500, MatchRule::None, {}},
    {"DateIsNoNumber", "оплата от 12.12.2026", 600, MatchRule::None, {}},
    {"UnknownNumberNoExactDue", "сч. 99", 100, MatchRule::None, {}},
};

class Matching : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Matching, ReadsThePurposeAsAnAccountantDoes)
{
    const MatchCase &c = GetParam();
    const DocumentMatch match = matchDocuments(kDocuments, QString::fromUtf8(c.purpose), c.amount);
    EXPECT_EQ(match.rule, c.rule);
    std::vector<std::pair<int, double>> shares;
    for (const DocumentShare &share : match.shares)
        shares.emplace_back(share.document, share.amount);
    EXPECT_EQ(shares, c.shares);
    EXPECT_DOUBLE_EQ(match.advance, c.advance);
}

INSTANTIATE_TEST_SUITE_P(Rules, Matching, ::testing::ValuesIn(kMatches),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DocumentMatcher, WhatAPaymentPaysIsOffTheDueForTheNext)
{
    const QString bin = QStringLiteral("150940023457");
    DocumentMatcher matcher({{bin, kDocuments}});
    const auto paid = [&](const QString &payer, const char *purpose, double amount) {
        std::vector<int> documents;
        for (const DocumentShare &share :
             matcher.match(payer, QString::fromUtf8(purpose), amount).shares)
            documents.push_back(share.document);
        return documents;
    };
    EXPECT_EQ(paid(QStringLiteral(" 150940023457 "), "сч.12", 600), std::vector<int>{1});
    // 400 left of invoice 12: it takes 400 of another 600, and 200 is an advance.
    const DocumentMatch over = matcher.match(bin, QStringLiteral("сч.12"), 600);
    ASSERT_EQ(over.shares.size(), 1u);
    EXPECT_DOUBLE_EQ(over.shares[0].amount, 400);
    EXPECT_DOUBLE_EQ(over.advance, 200);
    // Invoice 12 is paid: 300 is now the due of document 5 alone.
    EXPECT_EQ(paid(bin, "оплата", 300), std::vector<int>{5});
    std::vector<int> open;
    for (const OpenDocument &d : matcher.documentsOf(bin))
        open.push_back(d.kod);
    EXPECT_EQ(open, (std::vector<int>{2, 3, 4, 6, 7}));
    // What the user gives to a document is off its due as well, and back when taken back.
    matcher.take(bin, {{2, 200}});
    EXPECT_DOUBLE_EQ(matcher.documentsOf(bin).front().due, 300);
    EXPECT_DOUBLE_EQ(matcher.documentsOf(bin, {{2, 200}}).front().due, 500);
    matcher.giveBack(bin, {{2, 200}});
    EXPECT_DOUBLE_EQ(matcher.documentsOf(bin).front().due, 500);
    EXPECT_EQ(paid(QStringLiteral("990000000000"), "сч.12", 1), std::vector<int>{});
    EXPECT_EQ(paid(QString(), "сч.12", 1), std::vector<int>{});
}

} // namespace
