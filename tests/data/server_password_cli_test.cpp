// Where zarnik-cli takes the password of a server's user from: a file, ISC_PASSWORD, the
// terminal, or the command line as before; and what it says when it has none.

#include "server_database.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {

struct CliResult {
    int exitCode = -1;
    QString err; // with a terminal: all it showed
};

// zarnik-cli run with standard input not a terminal, ISC_PASSWORD only as `environment` says.
CliResult runWithoutTerminal(const QStringList &args, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZARNIK_CLI), args);
    EXPECT_TRUE(process.waitForFinished(120'000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

// zarnik-cli run on a pseudo-terminal where a person types `typed` and Enter once it asks.
CliResult runOnTerminal(const QStringList &args, const QProcessEnvironment &environment,
                  const QByteArray &typed)
{
    std::vector<QByteArray> words{QByteArrayLiteral(ZARNIK_CLI)};
    for (const QString &arg : args)
        words.push_back(arg.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> variables;
    for (const QString &variable : environment.toStringList())
        variables.push_back(variable.toUtf8());
    std::vector<char *> envp;
    for (QByteArray &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (child < 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return {};
    }
    CliResult run;
    QByteArray shown;
    bool answered = false;
    for (;;) {
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, 60'000) <= 0)
            break;
        char buffer[512];
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n <= 0) // EIO once the program has ended
            break;
        shown.append(buffer, n);
        if (!answered && shown.contains("Password of")) {
            const QByteArray line = typed + '\n';
            EXPECT_EQ(write(terminal, line.constData(), size_t(line.size())), line.size());
            answered = true;
        }
    }
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = QString::fromUtf8(shown);
    EXPECT_TRUE(answered) << "the password was not asked: " << run.err.toStdString();
    return run;
}

class ServerPassword : public ::testing::Test {
protected:
    void SetUp() override
    {
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.remove(QStringLiteral("ISC_USER"));
        environment.remove(QStringLiteral("ISC_PASSWORD"));
    }

    QString passwordFile(const QByteArray &content)
    {
        const QString path = folder.filePath(QStringLiteral("password"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }

    QStringList debts(const ServerDatabase &db) const
    {
        return {QStringLiteral("debts"), QStringLiteral("--db"), db.location(),
                QStringLiteral("--user"), ServerDatabase::testUser().user};
    }

    QTemporaryDir folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

struct WayCase {
    const char *way;
    // Adds the way to the arguments and the environment; the password is the test user's.
    std::function<void(QStringList &, QProcessEnvironment &, ServerPassword &)> give;
    bool onTerminal = false;
};

void PrintTo(const WayCase &c, std::ostream *os)
{
    *os << c.way;
}

class ServerPasswordWay : public ServerPassword, public ::testing::WithParamInterface<WayCase> {
public:
    using ServerPassword::passwordFile;
};

TEST_P(ServerPasswordWay, OpensTheServersDatabase)
{
    const ServerDatabase db(TempDatabase::Demo);
    SKIP_WITHOUT_SERVER(db);
    const WayCase &c = GetParam();
    QStringList args = debts(db);
    c.give(args, environment, *this);
    const QString password = ServerDatabase::testUser().password;
    const CliResult run = c.onTerminal ? runOnTerminal(args, environment, password.toUtf8())
                                 : runWithoutTerminal(args, environment);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    if (c.onTerminal) {
        EXPECT_FALSE(run.err.contains(password)) << "the typed password was shown";
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachWay, ServerPasswordWay,
    ::testing::Values(
        WayCase{"--password-file",
                [](QStringList &args, QProcessEnvironment &, ServerPassword &t) {
                    args << QStringLiteral("--password-file")
                         << static_cast<ServerPasswordWay &>(t).passwordFile(
                                ServerDatabase::testUser().password.toUtf8() + "\r\n");
                }},
        WayCase{"--password-file before ISC_PASSWORD",
                [](QStringList &args, QProcessEnvironment &environment, ServerPassword &t) {
                    environment.insert(QStringLiteral("ISC_PASSWORD"), QStringLiteral("wrong"));
                    args << QStringLiteral("--password-file")
                         << static_cast<ServerPasswordWay &>(t).passwordFile(
                                ServerDatabase::testUser().password.toUtf8());
                }},
        WayCase{"ISC_PASSWORD",
                [](QStringList &, QProcessEnvironment &environment, ServerPassword &) {
                    environment.insert(QStringLiteral("ISC_PASSWORD"),
                                       ServerDatabase::testUser().password);
                }},
        WayCase{"--password",
                [](QStringList &args, QProcessEnvironment &, ServerPassword &) {
                    args << QStringLiteral("--password") << ServerDatabase::testUser().password;
                }},
        WayCase{"the terminal", [](QStringList &, QProcessEnvironment &, ServerPassword &) {},
                true}),
    [](const auto &info) { return "Way" + std::to_string(info.index); });

TEST_F(ServerPassword, WithoutOneSaysWhyAndDoesNotAskTheServer)
{
    const QString missing = folder.filePath(QStringLiteral("absent"));
    const QString empty = passwordFile("\n");
    const struct {
        const char *why;
        QStringList args;
        QString message;
    } cases[] = {
        {"a file that is not there",
         {QStringLiteral("--password-file"), missing},
         QStringLiteral("cannot read the password file %1 (--password-file)").arg(missing)},
        {"an empty file",
         {QStringLiteral("--password-file"), empty},
         QStringLiteral("the password file %1 (--password-file) holds no password").arg(empty)},
        {"no way and no terminal", {}, QStringLiteral("no password for ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // The server is never reached: the host does not resolve.
        const CliResult run =
            runWithoutTerminal(QStringList{QStringLiteral("debts"), QStringLiteral("--db"),
                                           QStringLiteral("no-such-host.invalid:/db.gdb"),
                                           QStringLiteral("--user"), QStringLiteral("ANNA")} +
                                   c.args,
                               environment);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("debts: ") + c.message))
            << run.err.toStdString();
    }
}

TEST_F(ServerPassword, OfANewUserIsReadFromItsFileToo)
{
    // The file is read before the server is asked: an unreadable one stops the command.
    const QString missing = folder.filePath(QStringLiteral("absent"));
    const CliResult run = runWithoutTerminal(
        {QStringLiteral("users"), QStringLiteral("add"), QStringLiteral("ANNA"),
         QStringLiteral("--role"), QStringLiteral("viewer"), QStringLiteral("--user-password-file"),
         missing, QStringLiteral("--db"), QStringLiteral("no-such-host.invalid:/db.gdb")},
        environment);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(
        QStringLiteral("cannot read the password file %1 (--user-password-file)").arg(missing)))
        << run.err.toStdString();
}

} // namespace
