#pragma once

#include "data/fb_statement.h"

#include <QDateTime>
#include <QStringList>

// A sending as one recorded on an earlier day left it: the database writes the time and the
// user of a new one itself, so a test that needs a given time or user stores the row.
inline void storeEarlierSending(FbTransaction &transaction, int document, const QDateTime &sent,
                                const QString &recipient, const QStringList &forms,
                                const QString &user)
{
    FbStatement statement(transaction);
    statement.prepare(QStringLiteral(
        "INSERT INTO MAIL_SENDINGS (KOD, KODDOCS, SENT, RECIPIENT, FORMS, USERNAME) "
        "VALUES (GEN_ID(MAIL_SENDINGS_KOD_GEN, 1), :KODDOCS, :SENT, :RECIPIENT, :FORMS, :USER)"));
    statement.setParameter(0, document);
    statement.setParameter(1, sent);
    statement.setParameter(2, recipient);
    statement.setParameter(3, forms.join(u'\n'));
    statement.setParameter(4, user);
    statement.execute();
}
