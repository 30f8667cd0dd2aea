#include "statement_import.h"

#include "invoice_numbers.h"

#include "data/date_time.h"
#include "data/db_error.h"
#include "data/fb_statement.h"
#include "data/kz1048.h"
#include "data/money.h"
#include "data/payments.h"
#include "data/savepoint.h"

#include <QHash>
#include <QSet>
#include <QVariant>

#include <ibase.h>

#include <algorithm>
#include <cstdlib>

namespace {

enum OperationState { Paid = 0, OnAccount = 1, Ignored = 2, Refund = 3 };

// What the columns hold of a bank's text: characters the database cannot store become "?", and
// the text is cut to the column's length.
QString storable(const QString &text, qsizetype length)
{
    QString result = text.left(length);
    const QString foreign = kz1048::unencodable(result);
    for (const QChar c : foreign)
        result.replace(c, QLatin1Char('?'));
    return result;
}

// An operation's stored identity: our account, its date, number and amount, and the client's
// BIN/IIN and account (the payer's of money in). Each payer numbers its own payment orders.
struct Identity {
    QString account;
    QDate date;
    QString number;
    double amount = 0;
    QString clientBin;
    QString clientIik;

    QString key() const
    {
        return QStringList{account,   date.toString(Qt::ISODate),
                           number,    QString::number(roundMoney(amount), 'f', 2),
                           clientBin, clientIik}
            .join(QLatin1Char('|'));
    }
};

Identity identityOf(const PlannedOperation &planned)
{
    const StatementOperation &op = planned.operation;
    return {storable(op.ownAccount().trimmed(), 34),
            op.documentDate,
            storable(op.number, 32),
            roundMoney(op.amount),
            storable(planned.client().biniin.trimmed(), 12),
            storable(planned.client().iik.trimmed(), 34)};
}

// The keys of the operations stored over the statement's dates.
QSet<QString> storedKeys(FbTransaction &transaction, const std::vector<PlannedOperation> &plan)
{
    QSet<QString> keys;
    if (plan.empty())
        return keys;
    QDate first = plan.front().operation.documentDate, last = first;
    for (const PlannedOperation &planned : plan) {
        first = std::min(first, planned.operation.documentDate);
        last = std::max(last, planned.operation.documentDate);
    }
    FbStatement statement(transaction);
    statement.prepare(QStringLiteral("select ACCOUNT, DATEDOC, NUMBER, AMOUNT, PAYER_BIN, "
                                     "PAYER_IIK from BANK_OPERATIONS "
                                     "where DATEDOC between :FIRST and :LAST"));
    statement.setParameter(0, datetime::make(first));
    statement.setParameter(1, datetime::make(last));
    statement.execute();
    while (statement.fetch())
        keys.insert(Identity{statement.value(0).toString(), statement.value(1).toDateTime().date(),
                             statement.value(2).toString(), statement.value(3).toDouble(),
                             statement.value(4).toString(), statement.value(5).toString()}
                        .key());
    return keys;
}

double sharesTotal(const std::vector<DocumentShare> &shares)
{
    double total = 0;
    for (const DocumentShare &share : shares)
        total += roundMoney(share.amount);
    return roundMoney(total);
}

bool sameMoney(double a, double b)
{
    return roundMoney(a) == roundMoney(b);
}

// Whether the typed payment is probably the operation's money: the same payer and amount, a few
// days apart, and a document the purpose names or the matching chose (any of the payer's when
// the purpose names none).
bool probablySame(const TypedBankPayment &typed, const PlannedOperation &planned)
{
    const StatementOperation &op = planned.operation;
    if (typed.payerBin != op.payer.biniin.trimmed() || !sameMoney(typed.amount, op.amount) ||
        std::abs(typed.date.daysTo(op.paymentDate())) > kTypedPaymentDays)
        return false;
    const std::vector<int> numbers = invoiceNumbersIn(op.purpose);
    const auto named = [&](int number) {
        return number > 0 && std::find(numbers.begin(), numbers.end(), number) != numbers.end();
    };
    const auto matched =
        std::any_of(planned.match.shares.begin(), planned.match.shares.end(),
                    [&](const DocumentShare &s) { return s.document == typed.document; });
    return numbers.empty() || matched || named(typed.invoiceNumber) ||
           named(typed.vatInvoiceNumber);
}

void markTypedPayments(FbTransaction &transaction, std::vector<PlannedOperation> &operations)
{
    QSet<QString> payers;
    QDate first, last;
    for (const PlannedOperation &planned : operations) {
        if (planned.alreadyImported || planned.refund)
            continue;
        payers.insert(planned.operation.payer.biniin.trimmed());
        const QDate date = planned.operation.paymentDate();
        first = first.isValid() ? std::min(first, date) : date;
        last = last.isValid() ? std::max(last, date) : date;
    }
    const std::vector<TypedBankPayment> typed = typedBankPayments(
        transaction, payers, first.addDays(-kTypedPaymentDays), last.addDays(kTypedPaymentDays));
    QHash<QString, std::vector<std::size_t>> byPayer;
    for (std::size_t i = 0; i < typed.size(); ++i)
        byPayer[typed[i].payerBin].push_back(i);
    std::vector<bool> claimed(typed.size(), false);
    for (PlannedOperation &planned : operations) {
        if (planned.alreadyImported || planned.refund)
            continue;
        for (const std::size_t i : byPayer.value(planned.operation.payer.biniin.trimmed())) {
            if (!claimed[i] && probablySame(typed[i], planned)) {
                claimed[i] = true;
                planned.typed = typed[i];
                break;
            }
        }
    }
}

// What the operation is recorded as, with the payments it makes; nullopt when it is not
// recorded now.
struct Recording {
    OperationState state = Paid;
    std::vector<DocumentShare> shares;
};

std::optional<Recording> recordingOf(const PlannedOperation &planned)
{
    if (planned.refund)
        return Recording{Refund, {}};
    if (planned.awaitsWordOnTyped())
        return std::nullopt;
    if (planned.typed && *planned.sameAsTyped)
        return Recording{Ignored, {}};
    if (planned.match.matched())
        return Recording{planned.match.advance > 0 ? OnAccount : Paid, planned.match.shares};
    switch (planned.choice.kind) {
    case OperationChoice::Kind::Leave:
        return std::nullopt;
    case OperationChoice::Kind::Ignore:
        return Recording{Ignored, {}};
    case OperationChoice::Kind::Advance:
        return Recording{OnAccount, {}};
    case OperationChoice::Kind::Documents:
        break;
    }
    if (const QString problem = choiceProblem(planned); !problem.isEmpty()) {
        const StatementOperation &op = planned.operation;
        throw DbError(
            QStringLiteral("Операция № %1 от %2: %3")
                .arg(op.number, op.documentDate.toString(QStringLiteral("dd.MM.yyyy")), problem));
    }
    const bool whole =
        roundMoney(sharesTotal(planned.choice.shares) - planned.operation.amount) >= 0;
    return Recording{whole ? Paid : OnAccount, planned.choice.shares};
}

// Whether the operation of this identity is stored, as this transaction sees it.
bool identityStored(FbTransaction &transaction, const Identity &identity)
{
    FbStatement statement(transaction);
    statement.prepare(QStringLiteral(
        "select 1 from BANK_OPERATIONS where ACCOUNT = :ACCOUNT and DATEDOC = :DATEDOC and "
        "NUMBER = :NUMBER and AMOUNT = :AMOUNT and PAYER_BIN = :PAYER_BIN and "
        "PAYER_IIK = :PAYER_IIK"));
    const QVariantList values = {identity.account,   datetime::make(identity.date),
                                 identity.number,    identity.amount,
                                 identity.clientBin, identity.clientIik};
    for (int i = 0; i < values.size(); ++i)
        statement.setParameter(i, values[i]);
    statement.execute();
    const bool found = statement.fetch();
    statement.closeCursor();
    return found;
}

// The engine refused the operation's row as one of its identity held already: stored by another
// computer after this one looked (true), or being stored by one that has not finished (thrown).
bool storedMeanwhile(FbTransaction &transaction, const DbError &error, const Identity &identity,
                     const StatementOperation &op)
{
    if (!error.hasAnyEngineCode({isc_unique_key_violation, isc_no_dup}) ||
        !error.message().contains(QLatin1String("BANK_OPERATIONS_IDENTITY")))
        return false;
    if (identityStored(transaction, identity))
        return true;
    throw DbError(QStringLiteral("Операцию № %1 от %2 сейчас загружают с другого компьютера. "
                                 "Ничего не записано: загрузите выписку снова, когда там "
                                 "закончат.")
                      .arg(op.number, op.documentDate.toString(QStringLiteral("dd.MM.yyyy"))));
}

} // namespace

StatementPlan planImport(FbTransaction &transaction, const Statement &statement)
{
    std::vector<PlannedOperation> operations;
    QSet<QString> receivers;
    for (const StatementOperation &op : statement.operations) {
        if (op.direction == MoneyDirection::Out && !op.receiver.biniin.trimmed().isEmpty())
            receivers.insert(op.receiver.biniin.trimmed());
    }
    const QSet<QString> clients = clientBinIins(transaction, receivers);
    for (const StatementOperation &op : statement.operations) {
        const bool refund =
            op.direction == MoneyDirection::Out && clients.contains(op.receiver.biniin.trimmed());
        if (op.direction != MoneyDirection::In && !refund)
            continue;
        PlannedOperation planned;
        planned.operation = op;
        planned.refund = refund;
        operations.push_back(std::move(planned));
    }
    const QSet<QString> stored = storedKeys(transaction, operations);
    QSet<QString> seen;
    QSet<QString> payers;
    for (PlannedOperation &planned : operations) {
        const QString key = identityOf(planned).key();
        planned.alreadyImported = stored.contains(key) || seen.contains(key);
        seen.insert(key);
        if (!planned.alreadyImported && !planned.refund)
            payers.insert(planned.operation.payer.biniin.trimmed());
    }
    StatementPlan plan{std::move(operations),
                       DocumentMatcher(openDocumentsOf(transaction, payers))};
    for (PlannedOperation &planned : plan.operations) {
        if (!planned.alreadyImported && !planned.refund)
            planned.match = plan.matcher.match(planned.operation.payer.biniin,
                                               planned.operation.purpose, planned.operation.amount);
    }
    markTypedPayments(transaction, plan.operations);
    return plan;
}

void setChoice(StatementPlan &plan, std::size_t index, OperationChoice choice)
{
    PlannedOperation &planned = plan.operations.at(index);
    const QString &bin = planned.operation.payer.biniin;
    plan.matcher.giveBack(bin, planned.choice.shares);
    if (choice.kind != OperationChoice::Kind::Documents)
        choice.shares.clear();
    plan.matcher.take(bin, choice.shares);
    planned.choice = std::move(choice);
}

std::vector<OpenDocument> documentsFor(const StatementPlan &plan, std::size_t index)
{
    const PlannedOperation &planned = plan.operations.at(index);
    return plan.matcher.documentsOf(planned.operation.payer.biniin, planned.choice.shares);
}

QString choiceProblem(const PlannedOperation &planned)
{
    if (planned.match.matched() || planned.choice.kind != OperationChoice::Kind::Documents)
        return {};
    if (planned.choice.shares.empty())
        return QStringLiteral("Не выбран ни один документ");
    for (const DocumentShare &share : planned.choice.shares) {
        if (share.document <= 0 || roundMoney(share.amount) <= 0)
            return QStringLiteral("Сумма по документу должна быть больше нуля");
    }
    if (roundMoney(sharesTotal(planned.choice.shares) - planned.operation.amount) > 0)
        return QStringLiteral("Сумма по документам больше суммы операции");
    return {};
}

ImportCounts recordImport(FbTransaction &transaction, const std::vector<PlannedOperation> &plan)
{
    ImportCounts counts;
    Savepoint savepoint(transaction, QStringLiteral("STATEMENT_IMPORT"));
    QSet<QString> stored = storedKeys(transaction, plan);

    PaymentInserter payments(transaction);
    FbStatement nextKey(transaction);
    nextKey.prepare(QStringLiteral("select gen_id(BANK_OPERATIONS_KOD_GEN, 1) from RDB$DATABASE"));
    FbStatement insert(transaction);
    insert.prepare(QStringLiteral(
        "insert into BANK_OPERATIONS (KOD, ACCOUNT, DATEDOC, NUMBER, AMOUNT, DATEOPER, "
        "PAYER_NAME, PAYER_BIN, PAYER_IIK, PURPOSE, STATE) values (:KOD, :ACCOUNT, :DATEDOC, "
        ":NUMBER, :AMOUNT, :DATEOPER, :PAYER_NAME, :PAYER_BIN, :PAYER_IIK, :PURPOSE, :STATE)"));
    for (std::size_t index = 0; index < plan.size(); ++index) {
        const PlannedOperation &planned = plan[index];
        const StatementOperation &op = planned.operation;
        const Identity identity = identityOf(planned);
        if (stored.contains(identity.key())) {
            ++counts.alreadyImported;
            if (!planned.alreadyImported)
                counts.loadedMeanwhile.push_back(index);
            continue;
        }
        const std::optional<Recording> recording = recordingOf(planned);
        if (!recording) {
            ++(planned.awaitsWordOnTyped() ? counts.typedBefore : counts.unmatched);
            continue;
        }
        stored.insert(identity.key());

        nextKey.execute();
        nextKey.fetch();
        const int kod = nextKey.value(0).toInt();
        nextKey.closeCursor();
        const QVariantList values = {kod,
                                     identity.account,
                                     datetime::make(identity.date),
                                     identity.number,
                                     identity.amount,
                                     op.operationDate.isValid() ? datetime::make(op.operationDate)
                                                                : QVariant(),
                                     storable(planned.client().name, 256),
                                     identity.clientBin,
                                     identity.clientIik,
                                     storable(op.purpose, 1024),
                                     int(recording->state)};
        for (int i = 0; i < values.size(); ++i)
            insert.setParameter(i, values[i]);
        try {
            insert.execute();
        } catch (const DbError &error) {
            if (!storedMeanwhile(transaction, error, identity, op))
                throw;
            ++counts.alreadyImported;
            counts.loadedMeanwhile.push_back(index);
            continue;
        }
        for (const DocumentShare &share : recording->shares) {
            Payment payment;
            payment.document = share.document;
            payment.date = op.paymentDate();
            payment.amount = share.amount;
            payment.kind = PaymentKind::Bank;
            payment.source = PaymentSource::BankStatement;
            payment.docNumber = identity.number;
            payment.operation = kod;
            payments.add(payment);
        }
        ++counts.recorded;
    }
    savepoint.release();
    return counts;
}
