#include "command_line.h"
#include "commands.h"
#include "server_user_options.h"

#include "data/db_error.h"
#include "data/fb_connection.h"
#include "data/kept_amounts.h"
#include "data/open_failure.h"
#include "data/program_tables.h"

#include <cstdio>

namespace {

void printStep(const UpgradeStep &step)
{
    if (step.failure.isEmpty())
        std::printf("upgrade-db: [%d/%d] %s: %s\n", step.number, step.count, qPrintable(step.part),
                    qPrintable(step.action));
    else
        std::fprintf(stderr,
                     "upgrade-db: не выполнено (%s: %s), повторится при следующем "
                     "запуске: %s\n",
                     qPrintable(step.part), qPrintable(step.action), qPrintable(step.failure));
}

void printLines(const QStringList &lines)
{
    for (const QString &line : lines)
        std::printf("— %s\n", qPrintable(line));
}

// Writes the kept rows afresh in one transaction, and says what differed.
void repairKeptAmounts(FbConnection &connection)
{
    FbTransaction transaction(connection);
    transaction.start();
    const kept_amounts::Differences fixed = kept_amounts::rebuild(transaction);
    transaction.commit();
    const QStringList rows = fixed.documents + fixed.rowsWithoutDocument;
    if (rows.isEmpty()) {
        std::printf("%s\n", qPrintable(QStringLiteral(
                                "сохранённые суммы документов записаны заново из их строк; "
                                "расхождений не было")));
    } else {
        std::printf("%s\n", qPrintable(QStringLiteral("сохранённые суммы документов записаны "
                                                      "заново из их строк; исправлено (%1):")
                                           .arg(rows.size())));
        printLines(rows);
    }
    if (!fixed.paymentsWithoutDocument.isEmpty()) {
        std::printf("%s\n", qPrintable(QStringLiteral("оплаты документов, которых больше нет, "
                                                      "оставлены как есть (%1):")
                                           .arg(fixed.paymentsWithoutDocument.size())));
        printLines(fixed.paymentsWithoutDocument);
    }
}

} // namespace

int runUpgradeDb(const QStringList &args)
{
    CommandLine line(QStringLiteral("upgrade-db"),
                     QStringLiteral("--db LOCATION [--repair] [--user NAME --password-file FILE]"),
                     QStringLiteral("Adds the tables, triggers, roles and grants this version "
                                    "keeps in the database where they are missing, printing each "
                                    "step, and runs again a step that did not finish before; run "
                                    "as the database's owner, SYSDBA or an RDB$ADMIN. Exit code 1 "
                                    "when anything is still missing."));
    const QCommandLineOption dbOption({QStringLiteral("database"), QStringLiteral("db")},
                                      QStringLiteral("the database"), QStringLiteral("LOCATION"));
    const QCommandLineOption repairOption(
        QStringLiteral("repair"),
        QStringLiteral("then write every document's kept amount, due date and client afresh "
                       "from its lines, DUEDATES and DOCS, in one transaction, and list what "
                       "differed"));
    line.parser().addOption(dbOption);
    line.parser().addOption(repairOption);
    const ServerUserOptions serverUser(line, QStringLiteral("upgrade-db"));
    if (const std::optional<int> exitCode = line.parse(args))
        return *exitCode;
    const std::variant<QString, int> database = line.databaseWithoutArguments(dbOption);
    if (const int *exitCode = std::get_if<int>(&database))
        return *exitCode;
    const QString &location = std::get<QString>(database);
    const std::optional<database::Credentials> credentials = serverUser.forLocation(location);
    if (!credentials)
        return 1;
    QStringList missing;
    FbConnection connection;
    try {
        connection.attach(location, credentials->user, credentials->password);
        missing = ensureProgramTables(connection, printStep);
    } catch (const DbError &e) {
        std::fprintf(stderr, "upgrade-db: %s\n%s\n",
                     qPrintable(database::openFailureLine(location, e)), qPrintable(e.message()));
        return 1;
    }
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "upgrade-db: %s\n", qPrintable(missingProgramPartsText(missing)));
        return 1;
    }
    std::printf("%s\n", qPrintable(QStringLiteral("в базе данных есть всё, что нужно программе")));
    if (line.parser().isSet(repairOption)) {
        try {
            repairKeptAmounts(connection);
        } catch (const DbError &e) {
            std::fprintf(stderr,
                         "upgrade-db: сохранённые суммы документов не записаны, база "
                         "данных осталась как была:\n%s\n",
                         qPrintable(e.message()));
            return 1;
        }
    }
    connection.detach();
    return 0;
}
