#include "password_option.h"

#include <QFile>

#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

PasswordOption::PasswordOption(QCommandLineParser &parser, const QString &name,
                               const QString &whose, const QString &otherwise)
    : m_parser(parser),
      m_word(name,
             QStringLiteral("The password of %1 on the command line, where every user of the "
                            "computer sees it; --%2-file is safer.")
                 .arg(whose, name),
             QStringLiteral("WORD")),
      m_file(name + QStringLiteral("-file"),
             QStringLiteral("The password of %1: the first line of FILE%2.").arg(whose, otherwise),
             QStringLiteral("FILE"))
{}

void PasswordOption::addToParser()
{
    m_parser.addOption(m_file);
    m_parser.addOption(m_word);
}

PasswordOption::Given PasswordOption::given() const
{
    if (m_parser.isSet(m_word))
        return {m_parser.value(m_word), {}};
    if (!m_parser.isSet(m_file))
        return {};
    const QString path = m_parser.value(m_file);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("cannot read the password file %1 (--%2): %3")
                                  .arg(path, fileOptionName(), file.errorString())};
    // The first line, without its line end: files written by an editor or by echo end in one.
    const QByteArray line = file.readLine();
    QString password = QString::fromUtf8(line);
    while (password.endsWith(u'\n') || password.endsWith(u'\r'))
        password.chop(1);
    if (password.isEmpty())
        return {std::nullopt, QStringLiteral("the password file %1 (--%2) holds no password on "
                                             "its first line")
                                  .arg(path, fileOptionName())};
    return {password, {}};
}

std::optional<QString> askOnTerminal(const QString &prompt)
{
    if (!isatty(STDIN_FILENO))
        return std::nullopt;
    // Silent before the prompt shows: what is typed as soon as it shows is never echoed.
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    termios silent = saved;
    silent.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    std::fprintf(stderr, "%s", qPrintable(prompt));
    std::fflush(stderr);
    std::string line;
    std::getline(std::cin, line);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fprintf(stderr, "\n");
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}
