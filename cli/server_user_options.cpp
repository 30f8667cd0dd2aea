#include "server_user_options.h"

#include "data/db_error.h"

#include <cstdio>

ServerUserOptions::ServerUserOptions(CommandLine &line, const QString &command)
    : m_line(line), m_command(command),
      m_user(QStringLiteral("user"), QStringLiteral("The server's user (else ISC_USER)."),
             QStringLiteral("NAME")),
      m_password(line.parser(), QStringLiteral("password"), QStringLiteral("the server's user"),
                 QStringLiteral(" (else ISC_PASSWORD, else asked on the terminal)"))
{
    m_line.parser().addOption(m_user);
    m_password.addToParser();
}

std::optional<database::Credentials> ServerUserOptions::forLocation(const QString &location) const
{
    const auto fail = [this](const QString &why) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(m_command), qPrintable(why));
        return std::nullopt;
    };
    database::Credentials chosen;
    try {
        // The fixed pair for a file; for a server --user, else ISC_USER and ISC_PASSWORD.
        chosen = database::credentialsFor(location, {m_line.parser().value(m_user), {}});
    } catch (const DbError &e) {
        return fail(e.message());
    }
    if (!database::isServerLocation(location))
        return chosen;
    const PasswordOption::Given given = m_password.given();
    if (!given.problem.isEmpty())
        return fail(given.problem);
    if (given.password)
        chosen.password = *given.password;
    else if (qEnvironmentVariableIsSet("ISC_PASSWORD"))
        chosen.password = qEnvironmentVariable("ISC_PASSWORD");
    else if (const auto typed =
                 askOnTerminal(QStringLiteral("Password of %1 on %2: ").arg(chosen.user, location)))
        chosen.password = *typed;
    else
        return fail(QStringLiteral("no password for %1: give --password-file FILE or set "
                                   "ISC_PASSWORD (or run on a terminal to be asked)")
                        .arg(chosen.user));
    return chosen;
}
