// Recording a statement's incoming money on a real database: once only, all or nothing, and what
// the user chose for the operations left unmatched.
#include "statements/open_documents.h"
#include "statements/statement_import.h"
#include "statements/statement_reader.h"

#include "data/date_time.h"
#include "data/db_error.h"
#include "data/debts.h"
#include "data/fb_statement.h"
#include "data/payments.h"
#include "data/program_tables.h"
#include "data/reconciliation_act.h"
#include "data/tdm.h"
#include "data_module_test.h"

#include <gtest/gtest.h>

namespace {

const char *const kOwn = "KZ12722S000012345678";
const char *const kClient = "150940023457";
const char *const kOther = "900202300456";

struct Line {
    const char *number;
    const char *date;
    const char *amount;
    const char *payerBin;
    const char *purpose;
    bool incoming = true;
    const char *receiverBin = ""; // of money out
};

QByteArray statementOf(const std::vector<Line> &lines)
{
    QByteArray text = "1CClientBankExchange\nВерсияФормата=1.02\nРасчСчет=";
    text += QByteArray(kOwn) + "\n";
    for (const Line &line : lines) {
        const QByteArray client = QByteArray("KZ75125KZT100130033") + line.payerBin[11];
        text += QByteArray("СекцияДокумент=Платежное поручение\nНомерДокумента=") + line.number +
                "\nДатаДокумента=" + line.date + "\nСумма=" + line.amount +
                "\nПлательщикНаименование=Клиент " + line.payerBin +
                "\nПлательщикБИН_ИИН=" + line.payerBin +
                "\nПлательщикИИК=" + (line.incoming ? client : QByteArray(kOwn)) +
                "\nПолучательИИК=" + (line.incoming ? QByteArray(kOwn) : client) +
                "\nПолучательБИН_ИИН=" + line.receiverBin + "\nНазначениеПлатежа=" + line.purpose +
                "\nКонецДокумента\n";
    }
    return text + "КонецФайла\n";
}

class StatementImport : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        run(QStringLiteral("delete from REKVIZITY"));
        run(QStringLiteral("insert into REKVIZITY (KOD, IIK) values (1, :I)"),
            {QString::fromLatin1(kOwn)});
        run(QStringLiteral("insert into RASSCHET (KOD, KODORG, IIK) values (1, 0, :I)"),
            {QStringLiteral("KZ346010002000123456")});
        run(QStringLiteral("insert into RASSCHET (KOD, KODORG, IIK) values (2, 5, :I)"),
            {QStringLiteral("KZ75125KZT1001300337")});
    }

    void run(const QString &sql, const QVariantList &values = {})
    {
        FbStatement statement(dm.TsnRW);
        statement.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            statement.setParameter(i, values[i]);
        statement.execute();
    }

    int count(const QString &sql) { return FbStatement::scalar(dm.TsnRW, sql).toInt(); }

    // A document of one line of this amount.
    int document(const char *biniin, int numsch, int numschf, double amount)
    {
        const int kod = ++m_lastDocument;
        run(QStringLiteral("insert into DOCS (KOD, NAMEORG, BINIIN, NUMSCH, NUMSCHF, DATASCH) "
                           "values (:K, :N, :B, :NUM, :NUMF, :D)"),
            {kod, QStringLiteral("Клиент"), QString::fromLatin1(biniin), numsch, numschf,
             datetime::make(QDate(2026, 11, 1))});
        run(QStringLiteral("insert into DETAILDOCS (KOD, KODDOCS, NUM, STREALIZ) "
                           "values (:K, :D, 1, :S)"),
            {kod, kod, amount});
        return kod;
    }

    StatementPlan plan(const std::vector<Line> &lines)
    {
        const auto read = readStatement(statementOf(lines), ownAccounts(dm.TsnRW));
        EXPECT_TRUE(std::holds_alternative<Statement>(read))
            << std::get<StatementRefusal>(read).text().toStdString();
        return planImport(dm.TsnRW, std::get<Statement>(read));
    }

    int m_lastDocument = 100;
};

// The document an operation's match pays first; 0 when none.
int matchedDocument(const PlannedOperation &planned)
{
    return planned.match.shares.empty() ? 0 : planned.match.shares.front().document;
}

const std::vector<Line> kDecember = {
    {"11", "02.12.2026", "1000.00", kClient, "Оплата по счету № 12 от 01.12.2026"},
    {"12", "03.12.2026", "700", kClient, "оплата по договору"},
    {"13", "03.12.2026", "50", kOther, "оплата"},
    {"14", "04.12.2026", "300", kClient, "возврат", false},
};

TEST_F(StatementImport, OwnAccountsAreTheRequisitesAndTheBusinesssList)
{
    EXPECT_EQ(ownAccounts(dm.TsnRW), (QStringList{QStringLiteral("KZ12722S000012345678"),
                                                  QStringLiteral("KZ346010002000123456")}));
}

TEST_F(StatementImport, RecordsTheMatchedOnceOnly)
{
    const int invoice12 = document(kClient, 12, 40, 1500);
    const int invoice13 = document(kClient, 13, 41, 700);
    document(kClient, 14, 42, 0); // nothing due: not open

    StatementPlan first = plan(kDecember);
    ASSERT_EQ(first.operations.size(), 3u); // the outgoing one is not offered
    EXPECT_EQ(matchedDocument(first.operations[0]), invoice12);
    EXPECT_EQ(first.operations[0].match.rule, MatchRule::NumberInPurpose);
    EXPECT_EQ(matchedDocument(first.operations[1]), invoice13);
    EXPECT_EQ(first.operations[1].match.rule, MatchRule::ExactAmount);
    EXPECT_EQ(matchedDocument(first.operations[2]), 0);

    const ImportCounts counts = recordImport(dm.TsnRW, first.operations);
    EXPECT_EQ(counts.recorded, 2);
    EXPECT_EQ(counts.unmatched, 1);
    EXPECT_EQ(counts.alreadyImported, 0);
    const std::vector<Payment> paid = payments::of(dm.TsnRW, invoice12);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].date, QDate(2026, 12, 2));
    EXPECT_DOUBLE_EQ(paid[0].amount, 1000);
    EXPECT_EQ(paid[0].source, PaymentSource::BankStatement);
    EXPECT_EQ(paid[0].docNumber, QStringLiteral("11"));
    EXPECT_EQ(count(QStringLiteral("select STATE from BANK_OPERATIONS where KOD = %1")
                        .arg(paid[0].operation)),
              0);
    EXPECT_DOUBLE_EQ(payments::paidAmount(dm.TsnRW, invoice13), 700);

    // The same statement again, then one overlapping it by a day: only the new operation counts.
    StatementPlan again = plan(kDecember);
    EXPECT_TRUE(again.operations[0].alreadyImported);
    EXPECT_EQ(matchedDocument(again.operations[0]), 0);
    const ImportCounts second = recordImport(dm.TsnRW, again.operations);
    EXPECT_EQ(second.recorded, 0);
    EXPECT_EQ(second.alreadyImported, 2);
    const ImportCounts overlap = recordImport(
        dm.TsnRW, plan({kDecember[1], {"15", "05.12.2026", "500", kClient, "сч.12"}}).operations);
    EXPECT_EQ(overlap.recorded, 1);
    EXPECT_EQ(overlap.alreadyImported, 1);
    EXPECT_DOUBLE_EQ(payments::paidAmount(dm.TsnRW, invoice12), 1500);
    EXPECT_DOUBLE_EQ(payments::paidAmount(dm.TsnRW, invoice13), 700);
    EXPECT_EQ(count(QStringLiteral("select count(*) from BANK_OPERATIONS")), 3);
}

TEST_F(StatementImport, WhatTheUserChoseForTheUnmatched)
{
    const int first = document(kOther, 1, 0, 100);
    const int second = document(kOther, 2, 0, 100);
    StatementPlan choices = plan({{"1", "02.12.2026", "150", kOther, "split"},
                                  {"2", "02.12.2026", "80", kOther, "advance"},
                                  {"3", "02.12.2026", "20", kOther, "ignore"}});
    ASSERT_EQ(choices.operations.size(), 3u);
    EXPECT_EQ(choices.matcher.documentsOf(QString::fromLatin1(kOther)).size(), 2u);
    choices.operations[0].choice = {OperationChoice::Kind::Documents, {{first, 100}, {second, 30}}};
    choices.operations[1].choice = {OperationChoice::Kind::Advance, {}};
    choices.operations[2].choice = {OperationChoice::Kind::Ignore, {}};
    EXPECT_EQ(recordImport(dm.TsnRW, choices.operations).recorded, 3);

    EXPECT_DOUBLE_EQ(payments::paidAmount(dm.TsnRW, first), 100);
    EXPECT_DOUBLE_EQ(payments::paidAmount(dm.TsnRW, second), 30);
    FbStatement states(dm.TsnRW);
    states.prepare(QStringLiteral("select STATE from BANK_OPERATIONS order by NUMBER"));
    states.execute();
    std::vector<int> stored;
    while (states.fetch())
        stored.push_back(states.value(0).toInt());
    EXPECT_EQ(stored, (std::vector<int>{1, 1, 2}));
    // What the split left (20) and the advance (80) are the client's advance.
    const Debts debts = clientDebts(dm.TsnRW, QDate(2026, 12, 31));
    ASSERT_EQ(debts.clients.size(), 1u);
    EXPECT_DOUBLE_EQ(debts.clients[0].advance, 100);
}

TEST_F(StatementImport, ASplitOverTheAmountIsRefusedAndLeavesNothing)
{
    const int first = document(kOther, 1, 0, 100);
    StatementPlan choices = plan(
        {{"1", "02.12.2026", "1000", kClient, "сч.1"}, {"2", "02.12.2026", "50", kOther, "split"}});
    choices.operations[1].choice = {OperationChoice::Kind::Documents, {{first, 60}}};
    EXPECT_EQ(choiceProblem(choices.operations[1]),
              QStringLiteral("Сумма по документам больше суммы операции"));
    EXPECT_THROW(recordImport(dm.TsnRW, choices.operations), DbError);
    EXPECT_EQ(count(QStringLiteral("select count(*) from BANK_OPERATIONS")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PAYMENTS")), 0);
}

TEST_F(StatementImport, AFailureAtTheLastOperationLeavesNothing)
{
    document(kClient, 12, 0, 5000);
    run(QStringLiteral("create exception STATEMENT_TEST_FAILURE 'injected'"));
    dm.TsnRW.commit();
    dm.TsnRW.start();
    run(QStringLiteral(
        "create trigger STATEMENT_TEST_FAIL for BANK_OPERATIONS before insert as "
        "begin if (new.NUMBER = 'LAST') then exception STATEMENT_TEST_FAILURE; end"));
    dm.TsnRW.commit();
    dm.TsnRW.start();
    const StatementPlan failing = plan({{"1", "02.12.2026", "1000", kClient, "сч.12"},
                                        {"2", "02.12.2026", "1000", kClient, "сч.12"},
                                        {"LAST", "02.12.2026", "1000", kClient, "сч.12"}});
    ASSERT_EQ(failing.operations[2].match.rule, MatchRule::NumberInPurpose);
    EXPECT_THROW(recordImport(dm.TsnRW, failing.operations), DbError);
    EXPECT_EQ(count(QStringLiteral("select count(*) from BANK_OPERATIONS")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PAYMENTS")), 0);
}

TEST_F(StatementImport, TwoPayersOfOneNumberDayAndAmountAreTwoOperations)
{
    // Each payer numbers its own payment orders: "15" of 10,000.00 on one day from both.
    const int ours = document(kClient, 12, 0, 10000);
    const int theirs = document(kOther, 3, 0, 10000);
    const std::vector<Line> lines = {{"15", "10.03.2026", "10000", kClient, "по счету № 12"},
                                     {"15", "10.03.2026", "10000", kOther, "по счету № 3"}};
    StatementPlan first = plan(lines);
    ASSERT_EQ(first.operations.size(), 2u);
    EXPECT_FALSE(first.operations[1].alreadyImported);
    EXPECT_EQ(recordImport(dm.TsnRW, first.operations).recorded, 2);
    EXPECT_DOUBLE_EQ(payments::paidAmount(dm.TsnRW, ours), 10000);
    EXPECT_DOUBLE_EQ(payments::paidAmount(dm.TsnRW, theirs), 10000);

    StatementPlan again = plan(lines);
    EXPECT_TRUE(again.operations[0].alreadyImported && again.operations[1].alreadyImported);
    const ImportCounts second = recordImport(dm.TsnRW, again.operations);
    EXPECT_EQ(second.recorded, 0);
    EXPECT_EQ(second.alreadyImported, 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from BANK_OPERATIONS")), 2);
}

TEST_F(StatementImport, TheKeyOfAnOlderVersionMakesWayForThePayers)
{
    // The table as the previous version kept it: the key without the payer, a payer not given.
    run(QStringLiteral("insert into BANK_OPERATIONS (KOD, ACCOUNT, DATEDOC, NUMBER, AMOUNT, "
                       "STATE) values (gen_id(BANK_OPERATIONS_KOD_GEN, 1), :A, :D, '15', 10000, "
                       "2)"),
        {QString::fromLatin1(kOwn), datetime::make(QDate(2026, 3, 1))});
    dm.TsnRW.commit();
    for (const QString &sql :
         {QStringLiteral("drop index BANK_OPERATIONS_IDENTITY"),
          QStringLiteral("alter table BANK_OPERATIONS add constraint BANK_OPERATIONS_ONCE "
                         "unique (ACCOUNT, DATEDOC, NUMBER, AMOUNT)")})
        executeCommitted(dm.ZNDB, sql);

    EXPECT_EQ(ensureProgramTables(dm.ZNDB), QStringList());
    dm.TsnRW.start();
    EXPECT_EQ(count(QStringLiteral("select count(*) from RDB$RELATION_CONSTRAINTS "
                                   "where RDB$CONSTRAINT_NAME = 'BANK_OPERATIONS_ONCE'")),
              0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from BANK_OPERATIONS "
                                   "where PAYER_BIN = '' and PAYER_IIK = ''")),
              1);
    document(kClient, 12, 0, 10000);
    document(kOther, 3, 0, 10000);
    EXPECT_EQ(recordImport(dm.TsnRW, plan({{"15", "01.03.2026", "10000", kClient, "по счету № 12"},
                                           {"15", "01.03.2026", "10000", kOther, "по счету № 3"}})
                                         .operations)
                  .recorded,
              2);
}

TEST_F(StatementImport, TwoConnectionsLoadingOneStatementRecordEachOperationOnce)
{
    document(kClient, 12, 0, 10000);
    document(kOther, 3, 0, 10000);
    dm.TsnRW.commit();
    dm.TsnRW.start();
    TDM other;
    other.DataModuleCreate(db.path());
    if (!other.TsnRW.isActive())
        other.TsnRW.start();
    const QByteArray text = statementOf({{"15", "10.03.2026", "10000", kClient, "по счету № 12"},
                                         {"16", "10.03.2026", "10000", kOther, "по счету № 3"}});
    const auto planIn = [&](TDM &user) {
        return planImport(user.TsnRW,
                          std::get<Statement>(readStatement(text, ownAccounts(user.TsnRW))));
    };
    const StatementPlan mine = planIn(dm);
    const StatementPlan theirs = planIn(other);
    EXPECT_EQ(recordImport(dm.TsnRW, mine.operations).recorded, 2);

    // While this computer's load is not committed, the other's is refused whole.
    try {
        recordImport(other.TsnRW, theirs.operations);
        ADD_FAILURE() << "recorded while the other load was not committed";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Операцию № 15 от 10.03.2026 сейчас загружают с другого "
                                 "компьютера. Ничего не записано: загрузите выписку снова, когда "
                                 "там закончат."));
    }
    EXPECT_EQ(
        FbStatement::scalar(other.TsnRW, QStringLiteral("select count(*) from PAYMENTS")).toInt(),
        0);
    dm.TsnRW.commit();
    // Once it is, the other is told which its plan took for new were loaded meanwhile.
    const ImportCounts counts = recordImport(other.TsnRW, theirs.operations);
    EXPECT_EQ(counts.recorded, 0);
    EXPECT_EQ(counts.alreadyImported, 2);
    EXPECT_EQ(counts.loadedMeanwhile, (std::vector<std::size_t>{0, 1}));
    other.TsnRW.commit();
    dm.TsnRW.start();
    EXPECT_EQ(count(QStringLiteral("select count(*) from BANK_OPERATIONS")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PAYMENTS")), 2);
}

TEST_F(StatementImport, ARefundToAClientLowersItsAdvance)
{
    // 800 for invoice 3 of 500: 300 stays as the advance, and 300 goes back to the client.
    const int invoice3 = document(kOther, 3, 0, 500);
    StatementPlan december = plan(
        {{"1", "02.12.2026", "800", kOther, "по счету № 3"},
         {"R1", "05.12.2026", "300", kClient, "Возврат излишне перечисленной суммы", false, kOther},
         {"R2", "05.12.2026", "70", kClient, "за аренду", false, "990000000000"}});
    ASSERT_EQ(december.operations.size(), 2u); // money to who is no client is none of ours
    EXPECT_FALSE(december.operations[0].refund);
    EXPECT_TRUE(december.operations[1].refund);
    EXPECT_EQ(december.operations[1].client().biniin, QString::fromLatin1(kOther));
    EXPECT_EQ(recordImport(dm.TsnRW, december.operations).recorded, 2);
    EXPECT_DOUBLE_EQ(payments::paidAmount(dm.TsnRW, invoice3), 500);

    const auto advanceAt = [&](QDate at) {
        const Debts debts = clientDebts(dm.TsnRW, at);
        return debts.clients.empty() ? 0.0 : debts.clients.front().advance;
    };
    EXPECT_DOUBLE_EQ(advanceAt(QDate(2026, 12, 3)), 300);
    EXPECT_DOUBLE_EQ(advanceAt(QDate(2026, 12, 31)), 0);

    const ReconciliationAct act =
        reconciliationAct(dm.TsnRW, {QStringLiteral("Клиент"), QString::fromLatin1(kOther)},
                          QDate(2026, 12, 1), QDate(2026, 12, 31));
    EXPECT_DOUBLE_EQ(act.opening, 500);
    ASSERT_EQ(act.entries.size(), 3u);
    EXPECT_EQ(act.entries[2].document,
              QStringLiteral("Возврат денежных средств (п/п № R1 от 05.12.2026)"));
    EXPECT_DOUBLE_EQ(act.entries[2].debit, 300);
    EXPECT_DOUBLE_EQ(act.creditTurnover, 800);
    EXPECT_DOUBLE_EQ(act.closing, 0);

    EXPECT_TRUE(plan({{"R1", "05.12.2026", "300", kClient, "Возврат", false, kOther}})
                    .operations.front()
                    .alreadyImported);
}

TEST_F(StatementImport, APaymentTypedByHandMetAgainWaitsForTheUsersWord)
{
    const int invoice1 = document(kClient, 1, 0, 172950);
    Payment typed;
    typed.document = invoice1;
    typed.date = QDate(2026, 3, 10);
    typed.amount = 50000;
    typed.kind = PaymentKind::Bank;
    payments::add(dm.TsnRW, typed);
    const Line line = {"7", "11.03.2026", "50000", kClient, "Оплата по счету № 1"};

    // Not the same money: another amount, too many days apart, another invoice named.
    for (const Line &other : {Line{"7", "11.03.2026", "50000.01", kClient, "по счету № 1"},
                              Line{"7", "14.03.2026", "50000", kClient, "по счету № 1"},
                              Line{"7", "11.03.2026", "50000", kClient, "по счету № 2"}})
        EXPECT_FALSE(plan({other}).operations.front().typed) << other.date << other.purpose;

    StatementPlan unasked = plan({line});
    ASSERT_TRUE(unasked.operations.front().typed);
    EXPECT_EQ(unasked.operations.front().typed->document, invoice1);
    const ImportCounts waiting = recordImport(dm.TsnRW, unasked.operations);
    EXPECT_EQ(waiting.recorded, 0);
    EXPECT_EQ(waiting.typedBefore, 1);
    EXPECT_DOUBLE_EQ(payments::paidAmount(dm.TsnRW, invoice1), 50000);

    // The user's word: the same money is recorded as ignored, so it is not offered again.
    StatementPlan same = plan({line});
    same.operations.front().sameAsTyped = true;
    EXPECT_EQ(recordImport(dm.TsnRW, same.operations).recorded, 1);
    EXPECT_DOUBLE_EQ(payments::paidAmount(dm.TsnRW, invoice1), 50000);
    EXPECT_EQ(count(QStringLiteral("select STATE from BANK_OPERATIONS")), 2);
    EXPECT_TRUE(plan({line}).operations.front().alreadyImported);

    // Other money: recorded as matched.
    StatementPlan different = plan({{"8", "11.03.2026", "50000", kClient, "по счету № 1"}});
    ASSERT_TRUE(different.operations.front().typed); // the typed one is still the nearest
    different.operations.front().sameAsTyped = false;
    EXPECT_EQ(recordImport(dm.TsnRW, different.operations).recorded, 1);
    EXPECT_DOUBLE_EQ(payments::paidAmount(dm.TsnRW, invoice1), 100000);
}

TEST_F(StatementImport, ASplitLowersWhatTheOtherOperationsMayPay)
{
    const int first = document(kOther, 1, 0, 100);
    const int second = document(kOther, 2, 0, 100);
    StatementPlan choices =
        plan({{"1", "02.12.2026", "150", kOther, "split"}, {"2", "02.12.2026", "80", kOther, "x"}});
    const auto dues = [&](std::size_t index) {
        std::vector<std::pair<int, double>> result;
        for (const OpenDocument &d : documentsFor(choices, index))
            result.emplace_back(d.kod, d.due);
        return result;
    };
    setChoice(choices, 0, {OperationChoice::Kind::Documents, {{first, 100}, {second, 30}}});
    EXPECT_EQ(dues(1), (std::vector<std::pair<int, double>>{{second, 70}}));
    // The operation being decided sees its own shares as not taken.
    EXPECT_EQ(dues(0), (std::vector<std::pair<int, double>>{{first, 100}, {second, 100}}));
    setChoice(choices, 1, {OperationChoice::Kind::Documents, {{second, 70}}});
    setChoice(choices, 0, {OperationChoice::Kind::Advance, {}});
    EXPECT_EQ(dues(0), (std::vector<std::pair<int, double>>{{first, 100}, {second, 30}}));
    EXPECT_EQ(recordImport(dm.TsnRW, choices.operations).recorded, 2);
    EXPECT_DOUBLE_EQ(payments::paidAmount(dm.TsnRW, second), 70);
}

} // namespace
