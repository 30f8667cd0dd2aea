#include "command_line.h"
#include "commands.h"
#include "server_user_options.h"

#include "data/database_file.h"
#include "data/db_error.h"
#include "data/demo_data.h"
#include "data/tdm.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

int runInitDb(const QStringList &args)
{
    CommandLine line(QStringLiteral("init-db"),
                     QStringLiteral("[--demo] [--user NAME --password-file FILE] LOCATION"),
                     QStringLiteral("Creates a new, empty database: a file, or on a Firebird "
                                    "server (host:/path/file.gdb); an existing one is never "
                                    "touched."));
    const ServerUserOptions serverUser(line, QStringLiteral("init-db"));
    const QCommandLineOption demoOption(QStringLiteral("demo"),
                                        QStringLiteral("Fill it with a sample business."));
    line.parser().addOption(demoOption);
    line.parser().addPositionalArgument(QStringLiteral("LOCATION"),
                                        QStringLiteral("the database to create"));
    if (const std::optional<int> exitCode = line.parse(args))
        return *exitCode;
    const bool demo = line.parser().isSet(demoOption);
    const QStringList positional = line.parser().positionalArguments();
    if (positional.size() != 1)
        return line.usageError(positional.isEmpty() ? QStringLiteral("LOCATION is missing")
                                                    : QStringLiteral("one LOCATION only"));
    QString path = positional.front();
    const bool onServer = database::isServerLocation(path);
    if (!onServer)
        path = QFileInfo(path).absoluteFilePath();
    const std::optional<database::Credentials> found = serverUser.forLocation(path);
    if (!found)
        return 1;
    const database::Credentials &credentials = *found;
    if (!onServer && (QFileInfo::exists(path) || QFileInfo(path).isSymLink())) {
        std::fprintf(stderr, "init-db: %s already exists; it was left untouched.\n",
                     qPrintable(path));
        return 2;
    }
    try {
        database::create(path, credentials);
    } catch (const DbError &e) {
        std::fprintf(stderr, "init-db: cannot create %s:\n%s\n", qPrintable(path),
                     qPrintable(e.message()));
        return 1;
    }
    try {
        if (demo) {
            TDM dm;
            dm.DataModuleCreate(path, credentials);
            fillDemoData(dm);
            dm.DataModuleDestroy();
        }
    } catch (const DbError &e) {
        // The file is new and ours; a half-filled one would only mislead. (On a server it is
        // left for its administrator: dropping it needs its owner's rights.)
        if (!onServer)
            QFile::remove(path);
        std::fprintf(stderr, "init-db: cannot create %s:\n%s\n", qPrintable(path),
                     qPrintable(e.message()));
        return 1;
    }
    std::printf("Created %s%s\n", qPrintable(path), demo ? " with demo data" : "");
    return 0;
}
