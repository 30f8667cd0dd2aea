#include "open_documents.h"

#include "data/date_time.h"
#include "data/fb_statement.h"
#include "data/money.h"
#include "data/payments.h"

#include <QVariant>

#include <algorithm>

QStringList ownAccounts(FbTransaction &transaction)
{
    QStringList accounts;
    FbStatement statement(transaction);
    statement.prepare(QStringLiteral("select IIK from REKVIZITY union "
                                     "select IIK from RASSCHET where KODORG = 0"));
    statement.execute();
    while (statement.fetch()) {
        const QString account = statement.value(0).toString().trimmed();
        if (!account.isEmpty())
            accounts << account;
    }
    return accounts;
}

namespace {

QHash<int, double> sumsByDocument(FbTransaction &transaction, const QString &sql)
{
    FbStatement statement(transaction);
    statement.prepare(sql);
    statement.execute();
    QHash<int, double> sums;
    while (statement.fetch())
        sums.insert(statement.value(0).toInt(), statement.value(1).toDouble());
    return sums;
}

} // namespace

QHash<QString, std::vector<OpenDocument>> openDocumentsOf(FbTransaction &transaction,
                                                          const QSet<QString> &binIins)
{
    QHash<QString, std::vector<OpenDocument>> result;
    if (binIins.isEmpty())
        return result;
    // Plain reads joined here, as the debts are: one pass over each table.
    const QHash<int, double> amounts = sumsByDocument(
        transaction,
        QStringLiteral("select KODDOCS, sum(STREALIZ) from DETAILDOCS group by KODDOCS"));
    const QHash<int, double> paid = sumsByDocument(
        transaction, QStringLiteral("select KODDOCS, sum(AMOUNT) from PAYMENTS group by KODDOCS"));
    FbStatement statement(transaction);
    statement.prepare(QStringLiteral("select KOD, BINIIN, NUMSCH, NUMSCHF, DATASCH from DOCS "
                                     "where BINIIN is not null"));
    statement.execute();
    while (statement.fetch()) {
        const QString bin = statement.value(1).toString().trimmed();
        if (!binIins.contains(bin))
            continue;
        const int kod = statement.value(0).toInt();
        const double due = roundMoney(roundMoney(amounts.value(kod)) - roundMoney(paid.value(kod)));
        if (due <= 0)
            continue;
        const QVariant date = statement.value(4);
        result[bin].push_back({kod, statement.value(2).toInt(), statement.value(3).toInt(), due,
                               date.isNull() ? QDate() : date.toDateTime().date()});
    }
    for (std::vector<OpenDocument> &documents : result)
        std::sort(documents.begin(), documents.end(),
                  [](const OpenDocument &a, const OpenDocument &b) {
                      return std::pair(a.invoiceNumber, a.kod) < std::pair(b.invoiceNumber, b.kod);
                  });
    return result;
}

QSet<QString> clientBinIins(FbTransaction &transaction, const QSet<QString> &binIins)
{
    QSet<QString> clients;
    if (binIins.isEmpty())
        return clients;
    FbStatement statement(transaction);
    statement.prepare(QStringLiteral("select BINIIN from CLIENTS where BINIIN is not null union "
                                     "select BINIIN from DOCS where BINIIN is not null"));
    statement.execute();
    while (statement.fetch()) {
        const QString bin = statement.value(0).toString().trimmed();
        if (binIins.contains(bin))
            clients.insert(bin);
    }
    return clients;
}

std::vector<TypedBankPayment> typedBankPayments(FbTransaction &transaction,
                                                const QSet<QString> &binIins, QDate from, QDate to)
{
    std::vector<TypedBankPayment> result;
    if (binIins.isEmpty() || !from.isValid() || !to.isValid())
        return result;
    FbStatement statement(transaction);
    statement.prepare(QStringLiteral(
        "select P.KOD, P.KODDOCS, D.NUMSCH, D.NUMSCHF, D.BINIIN, P.DATAOPL, P.AMOUNT "
        "from PAYMENTS P join DOCS D on D.KOD = P.KODDOCS "
        "where P.SOURCE = :TYPED and P.KIND = :BANK and P.OPERATION is null "
        "and P.DATAOPL between :FIRST and :LAST order by P.DATAOPL, P.KOD"));
    statement.setParameter(0, int(PaymentSource::Typed));
    statement.setParameter(1, int(PaymentKind::Bank));
    statement.setParameter(2, datetime::make(from));
    statement.setParameter(3, datetime::make(to));
    statement.execute();
    while (statement.fetch()) {
        const QString bin = statement.value(4).toString().trimmed();
        if (!binIins.contains(bin))
            continue;
        result.push_back({statement.value(0).toInt(), statement.value(1).toInt(),
                          statement.value(2).toInt(), statement.value(3).toInt(), bin,
                          statement.value(5).toDateTime().date(),
                          roundMoney(statement.value(6).toDouble())});
    }
    return result;
}
