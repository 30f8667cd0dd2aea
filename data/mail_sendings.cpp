#include "mail_sendings.h"

#include "db_error.h"
#include "fb_statement.h"
#include "program_tables.h"

#include <QVariant>

namespace mail_sendings {

namespace {

// Titles never hold a line break, so one column keeps the list.
const QChar kFormSeparator = u'\n';

} // namespace

void record(FbTransaction &transaction, int document, const QString &recipient,
            const QStringList &forms)
{
    requireTable(transaction, "MAIL_SENDINGS", QStringLiteral("таблицы отправленных писем"));
    FbStatement statement(transaction);
    statement.prepare(
        QStringLiteral("INSERT INTO MAIL_SENDINGS (KOD, KODDOCS, SENT, RECIPIENT, FORMS, USERNAME) "
                       "VALUES (GEN_ID(MAIL_SENDINGS_KOD_GEN, 1), :KODDOCS, CURRENT_TIMESTAMP, "
                       ":RECIPIENT, :FORMS, CURRENT_USER)"));
    statement.setParameter(0, document);
    statement.setParameter(1, recipient.left(256));
    statement.setParameter(2, forms.join(kFormSeparator).left(1024));
    statement.execute();
}

std::vector<MailSending> of(FbTransaction &transaction, int document)
{
    std::vector<MailSending> result;
    if (!tableExists(transaction, "MAIL_SENDINGS"))
        return result;
    FbStatement statement(transaction);
    statement.prepare(QStringLiteral("SELECT SENT, RECIPIENT, FORMS, USERNAME FROM MAIL_SENDINGS "
                                     "WHERE KODDOCS = :KODDOCS ORDER BY SENT, KOD"));
    statement.setParameter(0, document);
    statement.execute();
    while (statement.fetch()) {
        result.push_back({document, statement.value(0).toDateTime(), statement.value(1).toString(),
                          statement.value(2).toString().split(kFormSeparator, Qt::SkipEmptyParts),
                          statement.value(3).toString()});
    }
    return result;
}

QDateTime lastSent(FbTransaction &transaction, int document)
{
    if (!tableExists(transaction, "MAIL_SENDINGS"))
        return {};
    return FbStatement::scalar(
               transaction,
               QStringLiteral("SELECT MAX(SENT) FROM MAIL_SENDINGS WHERE KODDOCS = :KODDOCS"),
               {document})
        .toDateTime();
}

} // namespace mail_sendings
