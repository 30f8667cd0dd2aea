#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

class FbTransaction;

// The documents sent by e-mail, one row per message the server took, in a table of the
// program's own (MAIL_SENDINGS, see program_tables.h). A message that failed is never
// recorded.
struct MailSending {
    int document = 0;  // DOCS.KOD
    QDateTime sent;    // the database server's time of the recording
    QString recipient; // the addresses, as the message's "To"
    QStringList forms; // the attached forms' titles: "Счет на оплату", "Акт выполненных работ"
    QString user;      // who sent it: the database user who recorded it
};

namespace mail_sendings {

// Records a sending of the document to `recipient` with `forms`, by the connection's user at
// the server's time, as the record of who changed what is kept: a desktop's clock or login may
// be anything. Throws DbError, with the cure in words, when the database has no such table.
void record(FbTransaction &transaction, int document, const QString &recipient,
            const QStringList &forms);
// The document's sendings, the earliest first; none where the table is missing.
std::vector<MailSending> of(FbTransaction &transaction, int document);
// When the document was last sent; invalid when never, or the database has no such table.
QDateTime lastSent(FbTransaction &transaction, int document);

} // namespace mail_sendings
