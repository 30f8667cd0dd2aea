#pragma once

#include <QStringList>

#include <functional>

class FbConnection;
class FbTransaction;

// The tables this program keeps beside the business's eight: PROGRAM_STEPS (the steps of making
// them done so far), IMAGES (the images of the business the forms print), NUMBERING (one row per
// numbering lock, see core/number_check), PAYMENTS and DUEDATES (what was paid for each document
// and by when, see data/payments.h), BANK_OPERATIONS (the incoming operations of bank statements
// that were recorded), SETTINGS (the program's own values kept in the database, by name), EMAILS
// (the e-mail addresses of the clients and the business), MAIL_SENDINGS (the documents sent by
// e-mail), DOC_AUDIT (who made and last changed each document), DOC_AMOUNTS (each document's
// amount, due date, number, invoice date and client, kept in step by triggers) and TEMPLATES (the
// business's own versions of the forms), with the triggers that fill the record of who changed what
// and the amounts, and the roles of the office's users with their grants. They, and the columns
// added to them since, are added to a database of this program that lacks them (one made before
// they were kept) each time it is opened by its owner, SYSDBA or an RDB$ADMIN; a database of
// another program is left as it is. Each step (one statement) counts as done only once it
// committed: one that failed (another user holding what it changes, a connection lost) runs again
// at the next such opening. Gives what is still missing: for anybody else, all of it (the database
// opens all the same, and what needs the tables says so, or makes do without). `progress` hears of
// each step before it runs, and again when it failed.
struct UpgradeStep {
    int number = 0; // from 1
    int count = 0;
    QString part;   // "триггер DOCS_AMOUNTS"
    QString action; // "создание", "индекс", "права", "заполнение"
    bool rewritesRows = false; // writes a row of every document: long on a large database
    QString failure;           // the server's words when the step failed; empty before it runs
};
using UpgradeProgress = std::function<void(const UpgradeStep &)>;
QStringList ensureProgramTables(FbConnection &connection, const UpgradeProgress &progress = {});

// What a user is told once when the database lacks `missing` and they may not make it.
QString missingProgramPartsText(const QStringList &missing);

bool tableExists(FbTransaction &transaction, const char *name);
// Throws the DbError that tells the user how the table `name` gets made, naming it by
// `whatTable` ("таблицы изображений"), when the database lacks it.
void requireTable(FbTransaction &transaction, const char *name, const QString &whatTable);
