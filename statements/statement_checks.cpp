#include "statement_checks.h"

#include "statement_values.h"

#include "data/money.h"

#include <QSet>

namespace {

bool differ(double a, double b)
{
    return roundMoney(a) != roundMoney(b);
}

QString money(double x)
{
    return QString::number(x, 'f', 2);
}

} // namespace

QStringList foreignAccounts(const Statement &statement, const QStringList &ownAccounts)
{
    QSet<QString> own;
    for (const QString &account : ownAccounts)
        own.insert(statement_values::account(account));
    QStringList result;
    for (const QString &account : statement.accounts) {
        if (!own.contains(account))
            result << account;
    }
    return result;
}

QString foreignAccountQuestion(const QStringList &accounts)
{
    return QStringLiteral("Счет %1 не найден в реквизитах. Загрузить все равно?")
        .arg(accounts.join(QStringLiteral(", ")));
}

QStringList totalsMismatches(const Statement &statement, const StatementAccountSection &section)
{
    double income = 0, outgo = 0;
    for (const StatementOperation &op : statement.operations) {
        const QDate date = op.paymentDate();
        if ((section.from.isValid() && date < section.from) ||
            (section.to.isValid() && date > section.to))
            continue;
        if (op.receiver.iik == section.account && op.direction != MoneyDirection::Out)
            income += op.amount;
        if (op.payer.iik == section.account && op.direction != MoneyDirection::In)
            outgo += op.amount;
    }
    QStringList result;
    if (section.income && differ(income, *section.income))
        result << QStringLiteral("поступило по документам %1, по итогам выписки %2")
                      .arg(money(income), money(*section.income));
    if (section.outgo && differ(outgo, *section.outgo))
        result << QStringLiteral("списано по документам %1, по итогам выписки %2")
                      .arg(money(outgo), money(*section.outgo));
    // The balance by the section's own totals where it gives them, else by its documents.
    if (section.opening && section.closing) {
        const double in = section.income.value_or(income);
        const double out = section.outgo.value_or(outgo);
        const double closing = *section.opening + in - out;
        if (differ(closing, *section.closing))
            result << QStringLiteral("остаток на конец %1 + %2 − %3 = %4, по выписке %5")
                          .arg(money(*section.opening), money(in), money(out), money(closing),
                               money(*section.closing));
    }
    return result;
}
