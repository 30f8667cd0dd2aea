#include "kept_amounts.h"

#include "fb_statement.h"
#include "money.h"
#include "program_tables.h"

#include <QLocale>
#include <QVariant>

namespace kept_amounts {

namespace {

QString dateText(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("нет") : value.toDate().toString(u"dd.MM.yyyy");
}

QString moneyText(double amount)
{
    return QLocale::c().toString(amount, 'f', 2);
}

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

// "счет № 5 от 02.03.2026 (код 12)": the number and date as the document has them.
QString documentTitle(const QVariant &kod, const QVariant &number, const QVariant &date)
{
    return QStringLiteral("Счет № %1 от %2 (код %3)")
        .arg(number.isNull() ? QStringLiteral("без номера") : number.toString(), dateText(date),
             kod.toString());
}

// Each document with its kept row (or none), the sum of its lines and its due date; only those
// where something may differ. Amounts are compared to tiyn below, the stored doubles carrying
// noise of their sums.
void compareDocuments(FbTransaction &transaction, QStringList &found)
{
    FbStatement statement(transaction);
    statement.prepare(QStringLiteral(
        "select X.* from (select D.KOD, D.NUMSCH, D.DATASCH, D.NAMEORG, D.BINIIN, "
        "A.KODDOCS as KEPT, A.AMOUNT, coalesce((select sum(L.STREALIZ) from DETAILDOCS L "
        "where L.KODDOCS = D.KOD), 0) as SUMMED, A.SROK as KEPT_SROK, S.SROK, "
        "A.NUMSCH as KEPT_NUMSCH, A.DATASCH as KEPT_DATASCH, A.NAMEORG as KEPT_NAMEORG, "
        "A.BINIIN as KEPT_BINIIN from DOCS D left join DOC_AMOUNTS A on A.KODDOCS = D.KOD "
        "left join DUEDATES S on S.KODDOCS = D.KOD) X "
        "where X.KEPT is null or X.AMOUNT is distinct from X.SUMMED or "
        "X.KEPT_SROK is distinct from X.SROK or X.KEPT_NUMSCH is distinct from X.NUMSCH or "
        "X.KEPT_DATASCH is distinct from X.DATASCH or X.KEPT_NAMEORG is distinct from X.NAMEORG "
        "or X.KEPT_BINIIN is distinct from X.BINIIN order by X.NUMSCH, X.KOD"));
    statement.execute();
    while (statement.fetch()) {
        const auto v = [&](int column) { return statement.value(column); };
        const QString title = documentTitle(v(0), v(1), v(2));
        if (v(5).isNull()) {
            found << title + QStringLiteral(": нет сохранённой суммы документа");
            continue;
        }
        QStringList what;
        const double kept = roundMoney(v(6).toDouble());
        const double summed = roundMoney(v(7).toDouble());
        if (kept != summed)
            what << QStringLiteral("сохранённая сумма %1, по строкам %2")
                        .arg(moneyText(kept), moneyText(summed));
        if (v(8) != v(9))
            what << QStringLiteral("сохранённый срок оплаты %1, у документа %2")
                        .arg(dateText(v(8)), dateText(v(9)));
        if (v(10) != v(1) || v(11) != v(2))
            what << QStringLiteral("сохранены № %1 от %2")
                        .arg(v(10).isNull() ? QStringLiteral("нет") : v(10).toString(),
                             dateText(v(11)));
        if (textOf(v(12)) != textOf(v(3)) || textOf(v(13)) != textOf(v(4)) ||
            v(12).isNull() != v(3).isNull() || v(13).isNull() != v(4).isNull())
            what << QStringLiteral("сохранён клиент «%1» (БИН/ИИН %2), у документа «%3» (%4)")
                        .arg(textOf(v(12)), textOf(v(13)), textOf(v(3)), textOf(v(4)));
        if (!what.isEmpty())
            found << title + QStringLiteral(": ") + what.join(QStringLiteral("; "));
    }
}

void rowsWithoutDocument(FbTransaction &transaction, QStringList &found)
{
    FbStatement statement(transaction);
    statement.prepare(
        QStringLiteral("select A.KODDOCS, A.AMOUNT from DOC_AMOUNTS A where not exists "
                       "(select 1 from DOCS D where D.KOD = A.KODDOCS) order by A.KODDOCS"));
    statement.execute();
    while (statement.fetch())
        found << QStringLiteral("Сохранённая сумма %1 документа с кодом %2, которого больше нет")
                     .arg(moneyText(roundMoney(statement.value(1).toDouble())),
                          statement.value(0).toString());
}

void paymentsWithoutDocument(FbTransaction &transaction, QStringList &found)
{
    FbStatement statement(transaction);
    statement.prepare(QStringLiteral(
        "select P.KOD, P.KODDOCS, P.DATAOPL, P.AMOUNT from PAYMENTS P where not exists "
        "(select 1 from DOCS D where D.KOD = P.KODDOCS) order by P.KODDOCS, P.KOD"));
    statement.execute();
    while (statement.fetch())
        found << QStringLiteral("Оплата %1 от %2 (код %3) документа с кодом %4, которого больше "
                                "нет")
                     .arg(moneyText(roundMoney(statement.value(3).toDouble())),
                          dateText(statement.value(2)), statement.value(0).toString(),
                          statement.value(1).toString());
}

} // namespace

Differences differences(FbTransaction &transaction)
{
    Differences found;
    for (const char *table : {"DOCS", "DETAILDOCS", "DOC_AMOUNTS", "DUEDATES", "PAYMENTS"}) {
        if (!tableExists(transaction, table))
            return found;
    }
    compareDocuments(transaction, found.documents);
    rowsWithoutDocument(transaction, found.rowsWithoutDocument);
    paymentsWithoutDocument(transaction, found.paymentsWithoutDocument);
    return found;
}

Differences rebuild(FbTransaction &transaction)
{
    Differences before = differences(transaction);
    for (const char *statement :
         {kRowsOfDocumentsGone, kRowsFromDocuments, kAmountsFromLines, kDueDatesFromDueDates})
        FbStatement::run(transaction, QString::fromLatin1(statement));
    return before;
}

} // namespace kept_amounts
