#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <optional>

// A password on the command line in two ways: "--NAME-file FILE", whose first line is the
// password, and "--NAME WORD", which every user of the computer sees in the process list and
// is kept for the scripts that use it.
class PasswordOption {
public:
    // whose: "the server's user"; otherwise: what stands in for both, for the help
    // (", else ISC_PASSWORD").
    PasswordOption(QCommandLineParser &parser, const QString &name, const QString &whose,
                   const QString &otherwise);

    struct Given {
        std::optional<QString> password; // nothing when neither option was given
        QString problem;                 // why the file could not be read
    };
    // Both options, the file first, at this place in the help.
    void addToParser();
    // After the parser has parsed.
    Given given() const;

    QString fileOptionName() const { return m_file.names().front(); }

private:
    QCommandLineParser &m_parser;
    QCommandLineOption m_word;
    QCommandLineOption m_file;
};

// Asks on the terminal without echo; nothing when standard input is not a terminal.
std::optional<QString> askOnTerminal(const QString &prompt);
