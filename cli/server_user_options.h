#pragma once

#include "command_line.h"
#include "password_option.h"

#include "data/server_location.h"

#include <QCommandLineOption>

#include <optional>

// "--user NAME" and its password: who a command is on a server's database, as Firebird's own
// tools take it. The user is --user, else ISC_USER; the password is --password-file's (or
// --password's), else ISC_PASSWORD, else asked on the terminal. A file ignores them.
class ServerUserOptions {
public:
    ServerUserOptions(CommandLine &line, const QString &command);

    // Who the engine is told for `location`: the fixed pair for a file, the user and password
    // above for a server; nullopt, with "COMMAND: why" on standard error, when a server's
    // database is named with no user, the password file cannot be read, or there is no
    // password and no terminal to ask on.
    std::optional<database::Credentials> forLocation(const QString &location) const;

private:
    CommandLine &m_line;
    QString m_command;
    QCommandLineOption m_user;
    PasswordOption m_password;
};
