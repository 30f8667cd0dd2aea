#include "program_tables.h"

#include "db_error.h"
#include "document_totals.h"
#include "fb_connection.h"
#include "fb_statement.h"
#include "kept_amounts.h"
#include "roles.h"
#include "tables.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

// Each table with what makes it: its generator, the table, then its indexes.
const struct {
    const char *name;
    std::vector<const char *> definition;
} kTables[] = {
    // The steps of the upgrade done so far whose result the catalogue does not show (a
    // trigger's grants, the rows it fills), by key (see stepKey): each written in the
    // transaction of its step, so that a step counts as done only once it committed. Every
    // user reads it, before taking a role, to know what is missing.
    {"PROGRAM_STEPS",
     {"CREATE TABLE PROGRAM_STEPS (STEP VARCHAR(40) NOT NULL PRIMARY KEY, DONE_AT TIMESTAMP)",
      "GRANT SELECT ON PROGRAM_STEPS TO PUBLIC"}},
    {"IMAGES",
     {"CREATE TABLE IMAGES (NAME VARCHAR(32) NOT NULL PRIMARY KEY, DATA BLOB SUB_TYPE 0)"}},
    {"NUMBERING", {"CREATE TABLE NUMBERING (NAME VARCHAR(32) NOT NULL PRIMARY KEY)"}},
    // KIND: 0 bank, 1 cash, 2 other; SOURCE: 0 typed, 1 a bank statement's line.
    {"PAYMENTS",
     {"RECREATE SEQUENCE PAYMENTS_KOD_GEN",
      "CREATE TABLE PAYMENTS (KOD INTEGER NOT NULL PRIMARY KEY, "
      "KODDOCS INTEGER NOT NULL, DATAOPL DATE NOT NULL, AMOUNT DOUBLE PRECISION NOT NULL, "
      "KIND SMALLINT NOT NULL, NOTE VARCHAR(256), SOURCE SMALLINT NOT NULL)",
      "CREATE INDEX PAYMENTS_KODDOCS ON PAYMENTS (KODDOCS)"}},
    {"DUEDATES",
     {"CREATE TABLE DUEDATES (KODDOCS INTEGER NOT NULL PRIMARY KEY, SROK DATE NOT NULL)"}},
    {"SETTINGS",
     {"CREATE TABLE SETTINGS (NAME VARCHAR(32) NOT NULL PRIMARY KEY, VAL VARCHAR(256))"}},
    // One row per operation of a bank statement that was recorded: an incoming one, or money
    // sent back to a client. Its payments point to it, and its identity (the index below) keeps
    // a statement loaded twice from counting twice. PAYER_*: the client's side, the payer of
    // money in, the receiver of money sent back. STATE: 0 paid documents, 1 left on account of
    // the payer (an advance: what its payments do not take), 2 ignored, 3 sent back to the
    // client (off its advance).
    {"BANK_OPERATIONS",
     {"RECREATE SEQUENCE BANK_OPERATIONS_KOD_GEN",
      "CREATE TABLE BANK_OPERATIONS (KOD INTEGER NOT NULL PRIMARY KEY, "
      "ACCOUNT VARCHAR(34) NOT NULL, DATEDOC DATE NOT NULL, NUMBER VARCHAR(32) NOT NULL, "
      "AMOUNT DOUBLE PRECISION NOT NULL, DATEOPER DATE, PAYER_NAME VARCHAR(256), "
      "PAYER_BIN VARCHAR(12), PAYER_IIK VARCHAR(34), PURPOSE VARCHAR(1024), "
      "STATE SMALLINT NOT NULL)",
      "CREATE INDEX BANK_OPERATIONS_PAYER ON BANK_OPERATIONS (PAYER_BIN)"}},
    // E-mail addresses, which the original tables have no column for: OWNER is a client's KOD,
    // or "own" for the business (see data/email_addresses.h).
    {"EMAILS",
     {"CREATE TABLE EMAILS (OWNER VARCHAR(32) NOT NULL PRIMARY KEY, ADDRESS VARCHAR(256))"}},
    // One row per document's message the mail server took (see data/mail_sendings.h); FORMS
    // holds the attached forms' titles, one per line.
    {"MAIL_SENDINGS",
     {"RECREATE SEQUENCE MAIL_SENDINGS_KOD_GEN",
      "CREATE TABLE MAIL_SENDINGS (KOD INTEGER NOT NULL PRIMARY KEY, KODDOCS INTEGER NOT NULL, "
      "SENT TIMESTAMP NOT NULL, RECIPIENT VARCHAR(256) NOT NULL, FORMS VARCHAR(1024), "
      "USERNAME VARCHAR(64))",
      "CREATE INDEX MAIL_SENDINGS_KODDOCS ON MAIL_SENDINGS (KODDOCS)"}},
    // Who made each document and when, and who changed it last: the business's own table
    // stays as it was, so the record is kept beside it, by document KOD, filled by a trigger.
    {"DOC_AUDIT",
     {"CREATE TABLE DOC_AUDIT (KODDOCS INTEGER NOT NULL PRIMARY KEY, MADE_BY VARCHAR(63), "
      "MADE_AT DATE, CHANGED_BY VARCHAR(63), CHANGED_AT DATE)"}},
    // One row per document: its amount (the sum of its lines' STREALIZ, not rounded), and copies
    // of its due date, number, invoice date and client (columns added below), kept by the
    // triggers below so that the register and the debtors read one narrow row per document
    // instead of its lines and the wide row of DOCS. What was paid is not kept here: two users
    // paying one document at once would then write the same row, and the second would be
    // refused.
    {"DOC_AMOUNTS",
     {"CREATE TABLE DOC_AMOUNTS (KODDOCS INTEGER NOT NULL PRIMARY KEY, "
      "AMOUNT DOUBLE PRECISION DEFAULT 0 NOT NULL, SROK DATE)"}},
    // The business's own versions of the printed forms, by template name (see
    // data/business_templates.h); BODY holds the template's bytes as they were stored.
    {"TEMPLATES",
     {"CREATE TABLE TEMPLATES (NAME VARCHAR(32) NOT NULL PRIMARY KEY, BODY BLOB SUB_TYPE 0, "
      "CHANGED_BY VARCHAR(63), CHANGED_AT DATE)"}},
};

// Columns added to the program's tables after they were first kept: added where missing.
const struct {
    const char *table;
    const char *column;
    const char *definition;
} kColumns[] = {
    // The paying document's number: the payment order's, or the cash receipt order's.
    {"PAYMENTS", "DOCNUM", "VARCHAR(32)"},
    // The bank statement's operation the payment came from (BANK_OPERATIONS.KOD).
    {"PAYMENTS", "OPERATION", "INTEGER"},
    // Who made the payment and when, and who changed it last (DATE holds the time too).
    {"PAYMENTS", "MADE_BY", "VARCHAR(63)"},
    {"PAYMENTS", "MADE_AT", "DATE"},
    {"PAYMENTS", "CHANGED_BY", "VARCHAR(63)"},
    {"PAYMENTS", "CHANGED_AT", "DATE"},
    // Copies of the document's own columns that tell its client and its age.
    {"DOC_AMOUNTS", "NUMSCH", "INTEGER"},
    {"DOC_AMOUNTS", "DATASCH", "DATE"},
    {"DOC_AMOUNTS", "NAMEORG", "VARCHAR(256)"},
    {"DOC_AMOUNTS", "BINIIN", "VARCHAR(256)"},
};

// Unique indexes added to the program's tables after they were first kept, each after what
// readies the table for it: made where missing.
const struct {
    const char *name;
    std::vector<const char *> definition;
} kIndexes[] = {
    // A bank operation is the payer's: each payer numbers its own payment orders, so two
    // clients' orders of one number, day and amount are two operations. The engine holds it, so
    // that two computers loading one statement at once record each operation once. The key of
    // an older version (without the payer) goes; a payer the bank did not give is stored empty,
    // as an empty value is one value where a missing one would be none.
    {"BANK_OPERATIONS_IDENTITY",
     {"EXECUTE BLOCK AS BEGIN "
      "IF (EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS "
      "WHERE RDB$CONSTRAINT_NAME = 'BANK_OPERATIONS_ONCE')) THEN "
      "EXECUTE STATEMENT 'ALTER TABLE BANK_OPERATIONS DROP CONSTRAINT BANK_OPERATIONS_ONCE'; "
      "END",
      "UPDATE BANK_OPERATIONS SET PAYER_BIN = COALESCE(TRIM(PAYER_BIN), ''), "
      "PAYER_IIK = COALESCE(TRIM(PAYER_IIK), '')",
      "CREATE UNIQUE INDEX BANK_OPERATIONS_IDENTITY ON BANK_OPERATIONS "
      "(ACCOUNT, DATEDOC, NUMBER, AMOUNT, PAYER_BIN, PAYER_IIK)"}},
};

// The triggers that record who changed what with the connection's own user, so that no
// client can forget it; each may write the record whatever the role of the user.
const struct {
    const char *name;
    std::vector<const char *> definition;
} kTriggers[] = {
    {"PAYMENTS_AUDIT",
     {"CREATE OR ALTER TRIGGER PAYMENTS_AUDIT FOR PAYMENTS BEFORE INSERT OR UPDATE AS "
      "BEGIN "
      "IF (INSERTING) THEN BEGIN NEW.MADE_BY = CURRENT_USER; NEW.MADE_AT = CURRENT_TIMESTAMP; END "
      "ELSE BEGIN NEW.MADE_BY = OLD.MADE_BY; NEW.MADE_AT = OLD.MADE_AT; END "
      "NEW.CHANGED_BY = CURRENT_USER; NEW.CHANGED_AT = CURRENT_TIMESTAMP; "
      "END"}},
    // A line added or taken away moves the amount by its own; a changed line has the amount
    // summed again, as the engine sums the lines, so that no error piles up over edits. Only
    // the document makes its row, so that lines without a document count for nobody. Made
    // (again), the trigger is followed by the amounts of every document summed afresh: those
    // of a database kept before, or changed while the trigger was missing.
    {"DETAILDOCS_AMOUNTS",
     {"CREATE OR ALTER TRIGGER DETAILDOCS_AMOUNTS FOR DETAILDOCS AFTER INSERT OR UPDATE OR DELETE "
      "AS BEGIN "
      "IF (INSERTING) THEN "
      "UPDATE DOC_AMOUNTS SET AMOUNT = AMOUNT + COALESCE(NEW.STREALIZ, 0) "
      "WHERE KODDOCS = NEW.KODDOCS; "
      "ELSE IF (DELETING) THEN "
      "UPDATE DOC_AMOUNTS SET AMOUNT = AMOUNT - COALESCE(OLD.STREALIZ, 0) "
      "WHERE KODDOCS = OLD.KODDOCS; "
      "ELSE IF (NEW.STREALIZ IS DISTINCT FROM OLD.STREALIZ OR "
      "NEW.KODDOCS IS DISTINCT FROM OLD.KODDOCS) THEN BEGIN "
      "UPDATE DOC_AMOUNTS SET AMOUNT = "
      "COALESCE((SELECT SUM(STREALIZ) FROM DETAILDOCS WHERE KODDOCS = NEW.KODDOCS), 0) "
      "WHERE KODDOCS = NEW.KODDOCS; "
      "IF (NEW.KODDOCS IS DISTINCT FROM OLD.KODDOCS) THEN "
      "UPDATE DOC_AMOUNTS SET AMOUNT = "
      "COALESCE((SELECT SUM(STREALIZ) FROM DETAILDOCS WHERE KODDOCS = OLD.KODDOCS), 0) "
      "WHERE KODDOCS = OLD.KODDOCS; "
      "END "
      "END",
      "GRANT SELECT, UPDATE ON DOC_AMOUNTS TO TRIGGER DETAILDOCS_AMOUNTS",
      kept_amounts::kAmountsFromLines}},
    {"DUEDATES_AMOUNTS",
     {"CREATE OR ALTER TRIGGER DUEDATES_AMOUNTS FOR DUEDATES AFTER INSERT OR UPDATE OR DELETE "
      "AS BEGIN "
      "IF (NOT INSERTING) THEN "
      "UPDATE DOC_AMOUNTS SET SROK = NULL WHERE KODDOCS = OLD.KODDOCS; "
      "IF (NOT DELETING) THEN "
      "UPDATE DOC_AMOUNTS SET SROK = NEW.SROK WHERE KODDOCS = NEW.KODDOCS; "
      "END",
      "GRANT SELECT, UPDATE ON DOC_AMOUNTS TO TRIGGER DUEDATES_AMOUNTS",
      kept_amounts::kDueDatesFromDueDates}},
    // The document makes its row, with the lines and the due date it already has, and keeps
    // the copies of its own columns; a change of other columns (the totals printing writes)
    // leaves the row alone. Made (again), it is followed by a row for every document and none
    // for lines without one.
    {"DOCS_AMOUNTS",
     {"CREATE OR ALTER TRIGGER DOCS_AMOUNTS FOR DOCS AFTER INSERT OR UPDATE OR DELETE AS "
      "BEGIN "
      "IF (DELETING OR (UPDATING AND NEW.KOD IS DISTINCT FROM OLD.KOD)) THEN "
      "DELETE FROM DOC_AMOUNTS WHERE KODDOCS = OLD.KOD; "
      "ELSE IF (UPDATING AND NEW.NUMSCH IS NOT DISTINCT FROM OLD.NUMSCH AND "
      "NEW.DATASCH IS NOT DISTINCT FROM OLD.DATASCH AND "
      "NEW.NAMEORG IS NOT DISTINCT FROM OLD.NAMEORG AND "
      "NEW.BINIIN IS NOT DISTINCT FROM OLD.BINIIN) THEN EXIT; "
      "IF (NOT DELETING) THEN BEGIN "
      "UPDATE DOC_AMOUNTS SET NUMSCH = NEW.NUMSCH, DATASCH = NEW.DATASCH, "
      "NAMEORG = NEW.NAMEORG, BINIIN = NEW.BINIIN WHERE KODDOCS = NEW.KOD; "
      "IF (ROW_COUNT = 0) THEN "
      "INSERT INTO DOC_AMOUNTS (KODDOCS, AMOUNT, SROK, NUMSCH, DATASCH, NAMEORG, BINIIN) "
      "VALUES (NEW.KOD, "
      "COALESCE((SELECT SUM(STREALIZ) FROM DETAILDOCS WHERE KODDOCS = NEW.KOD), 0), "
      "(SELECT SROK FROM DUEDATES WHERE KODDOCS = NEW.KOD), "
      "NEW.NUMSCH, NEW.DATASCH, NEW.NAMEORG, NEW.BINIIN); "
      "END "
      "END",
      "GRANT SELECT, INSERT, UPDATE, DELETE ON DOC_AMOUNTS TO TRIGGER DOCS_AMOUNTS",
      "GRANT SELECT ON DETAILDOCS TO TRIGGER DOCS_AMOUNTS",
      "GRANT SELECT ON DUEDATES TO TRIGGER DOCS_AMOUNTS", kept_amounts::kRowsOfDocumentsGone,
      kept_amounts::kRowsFromDocuments}},
};

// Who changed a document: the write of its totals alone, which printing makes, is none.
std::vector<QString> docsAuditTrigger()
{
    QStringList changed;
    for (const QString &column : docsTable().columnNames()) {
        if (!documentTotalsColumns().contains(column))
            changed << QStringLiteral("NEW.%1 IS DISTINCT FROM OLD.%1").arg(column);
    }
    return {
        QStringLiteral(
            "CREATE OR ALTER TRIGGER DOCS_AUDIT FOR DOCS AFTER INSERT OR UPDATE OR DELETE AS "
            "BEGIN "
            "IF (INSERTING) THEN "
            "UPDATE OR INSERT INTO DOC_AUDIT (KODDOCS, MADE_BY, MADE_AT, CHANGED_BY, "
            "CHANGED_AT) VALUES (NEW.KOD, CURRENT_USER, CURRENT_TIMESTAMP, CURRENT_USER, "
            "CURRENT_TIMESTAMP) MATCHING (KODDOCS); "
            "ELSE IF (UPDATING) THEN BEGIN "
            "IF (%1) THEN "
            "UPDATE OR INSERT INTO DOC_AUDIT (KODDOCS, CHANGED_BY, CHANGED_AT) "
            "VALUES (NEW.KOD, CURRENT_USER, CURRENT_TIMESTAMP) MATCHING (KODDOCS); "
            "END "
            "ELSE DELETE FROM DOC_AUDIT WHERE KODDOCS = OLD.KOD; "
            "END")
            .arg(changed.join(QStringLiteral(" OR "))),
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON DOC_AUDIT TO TRIGGER DOCS_AUDIT")};
}

// What the catalogue holds of the objects the program makes, read once.
struct Catalogue {
    QSet<QString> relations;
    QSet<QString> columns; // "TABLE.COLUMN"
    QSet<QString> indexes;
    QSet<QString> generators;
    QSet<QString> roles;
    QHash<QString, QString> triggerSources; // simplified, from the AS before the body on
    QSet<QString> grants;                   // of the program's roles, see roleGrants
    QSet<QString> doneSteps;                // the keys in PROGRAM_STEPS
};

// The first column of each row, or the first two joined by a dot.
QSet<QString> namesOf(FbTransaction &transaction, const QString &sql)
{
    QSet<QString> names;
    FbStatement statement(transaction);
    statement.prepare(sql);
    statement.execute();
    while (statement.fetch()) {
        QString name = statement.value(0).toString().trimmed();
        if (statement.columnCount() > 1)
            name += u'.' + statement.value(1).toString().trimmed();
        names.insert(name);
    }
    return names;
}

// Every privilege the program's roles hold now, as "ROLE OBJECT LETTER", with " COLUMN" after
// a privilege on one column.
QSet<QString> roleGrants(FbTransaction &transaction)
{
    QSet<QString> grants;
    FbStatement statement(transaction);
    statement.prepare(
        QStringLiteral("SELECT RDB$USER, RDB$RELATION_NAME, RDB$PRIVILEGE, RDB$FIELD_NAME FROM "
                       "RDB$USER_PRIVILEGES WHERE RDB$USER STARTING WITH 'ZARNIK_' "
                       "AND RDB$USER_TYPE = 13"));
    statement.execute();
    while (statement.fetch()) {
        QString grant = statement.value(0).toString().trimmed() + u' ' +
                        statement.value(1).toString().trimmed() + u' ' +
                        statement.value(2).toString().trimmed();
        if (!statement.value(3).isNull())
            grant += u' ' + statement.value(3).toString().trimmed();
        grants.insert(grant);
    }
    return grants;
}

Catalogue readCatalogue(FbTransaction &transaction)
{
    Catalogue catalogue;
    catalogue.relations = namesOf(transaction, QStringLiteral("SELECT RDB$RELATION_NAME FROM "
                                                              "RDB$RELATIONS"));
    catalogue.columns = namesOf(
        transaction, QStringLiteral("SELECT RDB$RELATION_NAME, RDB$FIELD_NAME FROM "
                                    "RDB$RELATION_FIELDS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    catalogue.indexes = namesOf(transaction, QStringLiteral("SELECT RDB$INDEX_NAME FROM "
                                                            "RDB$INDICES"));
    catalogue.generators = namesOf(transaction, QStringLiteral("SELECT RDB$GENERATOR_NAME FROM "
                                                               "RDB$GENERATORS"));
    catalogue.roles = namesOf(transaction, QStringLiteral("SELECT RDB$ROLE_NAME FROM RDB$ROLES"));
    {
        FbStatement statement(transaction);
        statement.prepare(QStringLiteral("SELECT RDB$TRIGGER_NAME, RDB$TRIGGER_SOURCE FROM "
                                         "RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        statement.execute();
        while (statement.fetch())
            catalogue.triggerSources.insert(
                statement.value(0).toString().trimmed(),
                QString::fromLatin1(statement.blob(1, 1 << 20)).simplified());
    }
    catalogue.grants = roleGrants(transaction);
    if (catalogue.relations.contains(QStringLiteral("PROGRAM_STEPS")))
        catalogue.doneSteps =
            namesOf(transaction, QStringLiteral("SELECT STEP FROM PROGRAM_STEPS"));
    return catalogue;
}

// Whether the trigger is there as `creation` makes it: one of an older version is made again.
// The engine keeps the text from the AS before the body on.
bool triggerIsCurrent(const Catalogue &catalogue, const QString &name, const QString &creation)
{
    const auto source = catalogue.triggerSources.constFind(name);
    return source != catalogue.triggerSources.cend() &&
           *source == creation.mid(creation.indexOf(QStringLiteral(" AS ")) + 1).simplified();
}

// Whether what a table's statement makes (its generator, the table, an index) is there;
// nullopt for a statement that leaves nothing of its own in the catalogue.
std::optional<bool> madeByTableStatement(const Catalogue &catalogue, const QString &statement)
{
    static const QRegularExpression made(QStringLiteral(
        "^(RECREATE SEQUENCE|CREATE TABLE|CREATE (?:UNIQUE |DESCENDING |ASCENDING )*INDEX) "
        "(\\w+)"));
    const QRegularExpressionMatch match = made.match(statement);
    if (!match.hasMatch())
        return std::nullopt;
    const QString kind = match.captured(1);
    const QSet<QString> &objects = kind.startsWith(QLatin1String("RECREATE")) ? catalogue.generators
                                   : kind == QLatin1String("CREATE TABLE")    ? catalogue.relations
                                                                              : catalogue.indexes;
    return objects.contains(match.captured(2));
}

// The owner, SYSDBA and a user in the role RDB$ADMIN make what is missing; anybody else would
// make tables and roles that then belong to them.
bool mayUpgrade(FbTransaction &transaction)
{
    FbStatement statement(transaction);
    statement.prepare(QStringLiteral(
        "SELECT 1 FROM MON$DATABASE WHERE CURRENT_USER = 'SYSDBA' OR CURRENT_USER = MON$OWNER "
        "OR CURRENT_ROLE = 'RDB$ADMIN'"));
    statement.execute();
    const bool found = statement.fetch();
    statement.closeCursor();
    return found;
}

// The letters of `privileges` that `role` lacks; a grant on some columns lacks its letter
// while any of them is missing.
QString lackingPrivileges(const QSet<QString> &granted, const QString &role,
                          const roles::Privileges &privileges)
{
    QString lacking;
    for (QChar letter : privileges.privileges) {
        const QString grant = role + u' ' + privileges.object + u' ' + letter;
        const bool has = privileges.columns.isEmpty()
                             ? granted.contains(grant)
                             : std::all_of(privileges.columns.begin(), privileges.columns.end(),
                                           [&](const QString &column) {
                                               return granted.contains(grant + u' ' + column);
                                           });
        if (!has)
            lacking += letter;
    }
    return lacking;
}

// The key of a step recorded in PROGRAM_STEPS: the statement with the first of its part, so
// that a trigger made anew (another text) has its grants and its rows filled again.
QString stepKey(const QString &first, const QString &statement)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((first + u'\n' + statement).toUtf8(), QCryptographicHash::Sha1)
            .toHex());
}

// One statement of the upgrade.
struct Step {
    QString part; // "триггер DOCS_AMOUNTS", as the user is told
    QString statement;
    QString key; // its record in PROGRAM_STEPS; empty where the catalogue shows it done
    // The records of its part's later steps, taken away as it commits: made anew (a dropped
    // trigger, say), the part has none of what they recorded.
    QStringList forgets;
};

// What the database lacks of what this program keeps in it, with the statements that make it.
struct Missing {
    QStringList parts;
    std::vector<Step> steps; // of a part, in order; a failed one stops the rest of its part
    bool mayUpgrade = false;

    // Adds the statements of `part` that are not done. A part not `made` runs whole: the rest
    // depend on its first statement. Of a part made, a statement is done when the catalogue
    // shows what it makes (`shown`, where it can tell) or its record is in PROGRAM_STEPS; the
    // first, where `shown` cannot tell, is what `made` is about.
    void add(const QString &part, const std::vector<QString> &statements, bool made,
             const std::function<std::optional<bool>(const QString &)> &shown = {})
    {
        const qsizetype first = qsizetype(steps.size());
        QStringList recordsHeld;
        for (std::size_t i = 0; i < statements.size(); ++i) {
            const QString &statement = statements[i];
            const std::optional<bool> seen = shown ? shown(statement) : std::nullopt;
            const bool recorded = !seen && (i > 0 || shown);
            const QString key = recorded ? stepKey(statements.front(), statement) : QString();
            if (doneSteps.contains(key))
                recordsHeld << key;
            const bool done = made && (seen ? *seen : !recorded || doneSteps.contains(key));
            if (!done)
                steps.push_back({part, statement, key, {}});
        }
        if (qsizetype(steps.size()) == first)
            return;
        parts << part;
        if (!made)
            steps[std::size_t(first)].forgets = recordsHeld;
    }

    QSet<QString> doneSteps; // the records of PROGRAM_STEPS
};

std::vector<QString> texts(const std::vector<const char *> &statements)
{
    std::vector<QString> all;
    for (const char *statement : statements)
        all.push_back(QString::fromLatin1(statement));
    return all;
}

Missing findMissing(FbTransaction &transaction)
{
    Missing missing;
    if (!tableExists(transaction, "DOCS"))
        return missing; // a database of another program is left as it is
    missing.mayUpgrade = mayUpgrade(transaction);
    const Catalogue catalogue = readCatalogue(transaction);
    missing.doneSteps = catalogue.doneSteps;
    for (const auto &table : kTables) {
        missing.add(
            QStringLiteral("таблица %1").arg(QLatin1String(table.name)), texts(table.definition),
            catalogue.relations.contains(QLatin1String(table.name)),
            [&](const QString &statement) { return madeByTableStatement(catalogue, statement); });
    }
    for (const auto &column : kColumns) {
        const QString name = QLatin1String(column.table) + u'.' + QLatin1String(column.column);
        missing.add(QStringLiteral("столбец %1").arg(name),
                    {QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                         .arg(QLatin1String(column.table), QLatin1String(column.column),
                              QLatin1String(column.definition))},
                    catalogue.columns.contains(name));
    }
    for (const auto &index : kIndexes)
        missing.add(QStringLiteral("индекс %1").arg(QLatin1String(index.name)),
                    texts(index.definition), catalogue.indexes.contains(QLatin1String(index.name)));
    std::vector<std::pair<QString, std::vector<QString>>> triggers{
        {QStringLiteral("DOCS_AUDIT"), docsAuditTrigger()}};
    for (const auto &trigger : kTriggers)
        triggers.emplace_back(QString::fromLatin1(trigger.name), texts(trigger.definition));
    for (const auto &[name, definition] : triggers)
        missing.add(QStringLiteral("триггер %1").arg(name), definition,
                    triggerIsCurrent(catalogue, name, definition.front()));
    for (roles::Role role : roles::kAllRoles) {
        const QString name = roles::sqlName(role);
        missing.add(QStringLiteral("роль %1").arg(name),
                    {QStringLiteral("CREATE ROLE %1").arg(name)}, catalogue.roles.contains(name));
        for (roles::Privileges privileges : roles::privilegesOf(role)) {
            const QString lacking = lackingPrivileges(catalogue.grants, name, privileges);
            if (lacking.isEmpty())
                continue;
            privileges.privileges = lacking;
            missing.add(QStringLiteral("права роли %1 на %2").arg(name, privileges.object),
                        {roles::grantStatement(role, privileges)}, false);
        }
    }
    return missing;
}

const QString kFillAction = QStringLiteral("заполнение");

// What a statement does, in the words of the progress.
QString actionOf(const QString &statement)
{
    if (statement.startsWith(QLatin1String("GRANT")))
        return QStringLiteral("права");
    if (statement.contains(QRegularExpression(QStringLiteral("^CREATE (\\w+ )*INDEX"))))
        return QStringLiteral("индекс");
    if (statement.contains(QRegularExpression(QStringLiteral("^(UPDATE|MERGE|DELETE|INSERT)"))))
        return kFillAction;
    return QStringLiteral("создание");
}

// Runs the step and writes its record, if it has one, in one transaction: done only when
// both committed. One transaction per step: an index can be made only once its table is
// committed.
void runStep(FbConnection &connection, const Step &step)
{
    FbTransaction transaction(connection);
    transaction.start();
    executeImmediate(transaction, step.statement);
    for (const QString &key : step.forgets) {
        FbStatement forget(transaction);
        forget.prepare(QStringLiteral("DELETE FROM PROGRAM_STEPS WHERE STEP = :STEP"));
        forget.setParameter(0, key);
        forget.execute();
    }
    if (!step.key.isEmpty()) {
        FbStatement record(transaction);
        record.prepare(QStringLiteral("UPDATE OR INSERT INTO PROGRAM_STEPS (STEP, DONE_AT) "
                                      "VALUES (:STEP, CURRENT_TIMESTAMP) MATCHING (STEP)"));
        record.setParameter(0, step.key);
        record.execute();
    }
    transaction.commit();
}

} // namespace

bool tableExists(FbTransaction &transaction, const char *name)
{
    FbStatement statement(transaction);
    statement.prepare(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N"));
    statement.setParameter(0, QString::fromLatin1(name));
    statement.execute();
    const bool found = statement.fetch();
    statement.closeCursor();
    return found;
}

void requireTable(FbTransaction &transaction, const char *name, const QString &whatTable)
{
    if (!tableExists(transaction, name))
        throw DbError(QStringLiteral("В базе данных нет %1: откройте базу данных один раз от "
                                     "имени ее владельца, и таблица будет добавлена.")
                          .arg(whatTable));
}

QStringList ensureProgramTables(FbConnection &connection, const UpgradeProgress &progress)
{
    Missing missing;
    try {
        FbTransaction transaction(connection);
        transaction.start();
        missing = findMissing(transaction);
        transaction.commit();
    } catch (const DbError &) {
        return {}; // the opening itself reports what is wrong with the database
    }
    if (!missing.mayUpgrade)
        return missing.parts;
    QStringList notMade;
    const int count = int(missing.steps.size());
    for (int i = 0; i < count; ++i) {
        const Step &step = missing.steps[std::size_t(i)];
        if (notMade.contains(step.part))
            continue; // what follows a failed step of its part depends on it
        const QString action = actionOf(step.statement);
        UpgradeStep told{i + 1, count, step.part, action, action == kFillAction, {}};
        if (progress)
            progress(told);
        try {
            runStep(connection, step);
        } catch (const DbError &e) {
            // Another program holding what the step changes, or a server that refuses: told as
            // missing, and run again at the next opening.
            notMade << step.part;
            told.failure = e.message();
            if (progress)
                progress(told);
        }
    }
    return notMade;
}

QString missingProgramPartsText(const QStringList &missing)
{
    const int shown = 8;
    QStringList names = missing.mid(0, shown);
    if (missing.size() > shown)
        names << QStringLiteral("и ещё %1").arg(missing.size() - shown);
    return QStringLiteral(
               "В базе данных нет того, что нужно этой версии программы: %1.\n"
               "Пока этого нет, часть работы недоступна или не проверяется. Недостающее "
               "создаст владелец базы данных, SYSDBA или пользователь с ролью RDB$ADMIN, "
               "открыв её в программе или командой zarnik-cli upgrade-db.")
        .arg(names.join(QStringLiteral(", ")));
}
