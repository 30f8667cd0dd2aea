#include "app/users_dialog.h"
#include "scripted_prompts.h"
#include "server_database.h"

#include "data/db_error.h"
#include "data/fb_connection.h"
#include "data/office_users.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// The role shown for `user`, or "(absent)".
QString shownRole(UsersDialog &dialog, const QString &user)
{
    auto *grid = dialog.findChild<QTableWidget *>(QStringLiteral("gridUsers"));
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->item(row, 0)->text() == user)
            return grid->item(row, 1)->text();
    }
    return QStringLiteral("(absent)");
}

void choose(UsersDialog &dialog, const QString &user)
{
    auto *grid = dialog.findChild<QTableWidget *>(QStringLiteral("gridUsers"));
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->item(row, 0)->text() == user)
            grid->selectRow(row);
    }
}

void type(UsersDialog &dialog, const char *name, const QString &text)
{
    dialog.findChild<QLineEdit *>(QString::fromLatin1(name))->setText(text);
}

void click(UsersDialog &dialog, const char *name)
{
    dialog.findChild<QPushButton *>(QString::fromLatin1(name))->click();
}

QString status(UsersDialog &dialog)
{
    return dialog.findChild<QLabel *>(QStringLiteral("lblStatus"))->text();
}

// The name and both passwords, as the boxes hold them.
QStringList boxes(UsersDialog &dialog)
{
    QStringList texts;
    for (const char *name : {"edName", "edPassword", "edPasswordAgain"})
        texts << dialog.findChild<QLineEdit *>(QString::fromLatin1(name))->text();
    return texts;
}

const QStringList kClearedBoxes{QString(), QString(), QString()};

void chooseRole(UsersDialog &dialog, const QString &title)
{
    auto *roles = dialog.findChild<QComboBox *>(QStringLiteral("cbRole"));
    roles->setCurrentIndex(roles->findText(title));
}

TEST(UsersWindow, TheAdministratorAddsAColleagueChangesTheRoleAndRemovesThem)
{
    const ServerDatabase db;
    SKIP_WITHOUT_SERVER(db);
    const database::Credentials admin = ServerDatabase::administrator();
    if (admin.isEmpty())
        GTEST_SKIP() << "the server administrator's password is not readable here";
    FbConnection connection;
    connection.attach(db.location(), admin.user, admin.password);
    const QString name = ServerDatabase::uniqueUserName();
    const auto dropUser = qScopeGuard([&] {
        try {
            office_users::remove(connection, name);
        } catch (const DbError &) {
        }
    });
    ScriptedPrompts prompts;
    UsersDialog dialog(connection, prompts);

    type(dialog, "edName", name);
    type(dialog, "edPassword", QStringLiteral("Anna-1"));
    type(dialog, "edPasswordAgain", QStringLiteral("Anna-2"));
    chooseRole(dialog, QStringLiteral("Менеджер"));
    prompts.expectError(QStringLiteral("Пароли не совпадают."), QStringLiteral("Пользователи"));
    click(dialog, "btnAdd");
    prompts.verify();
    EXPECT_EQ(shownRole(dialog, name.toUpper()), QStringLiteral("(absent)"));
    EXPECT_EQ(boxes(dialog), (QStringList{name, "Anna-1", "Anna-2"})) << "kept to be corrected";
    EXPECT_EQ(status(dialog), QString());

    type(dialog, "edPasswordAgain", QStringLiteral("Anna-1"));
    click(dialog, "btnAdd");
    EXPECT_EQ(shownRole(dialog, name.toUpper()), QStringLiteral("Менеджер"));
    EXPECT_EQ(status(dialog),
              QStringLiteral("Пользователь %1 добавлен с ролью «Менеджер».").arg(name.toUpper()));
    EXPECT_EQ(boxes(dialog), kClearedBoxes);

    choose(dialog, name.toUpper());
    chooseRole(dialog, QStringLiteral("Просмотр"));
    click(dialog, "btnSetRole");
    EXPECT_EQ(shownRole(dialog, name.toUpper()), QStringLiteral("Просмотр"));
    EXPECT_EQ(status(dialog),
              QStringLiteral("Пользователю %1 назначена роль «Просмотр».").arg(name.toUpper()));

    choose(dialog, name.toUpper());
    type(dialog, "edPassword", QStringLiteral("Anna-3"));
    type(dialog, "edPasswordAgain", QStringLiteral("Anna-3"));
    click(dialog, "btnSetPassword");
    EXPECT_EQ(status(dialog),
              QStringLiteral("Пароль пользователя %1 изменён.").arg(name.toUpper()));
    EXPECT_EQ(boxes(dialog), kClearedBoxes);
    FbConnection anna;
    EXPECT_NO_THROW(anna.attach(db.location(), name, QStringLiteral("Anna-3")));
    anna.detach();

    choose(dialog, name.toUpper());
    prompts.expectConfirm(QStringLiteral("Удалить пользователя %1?").arg(name.toUpper()), true);
    click(dialog, "btnRemove");
    prompts.verify();
    EXPECT_EQ(shownRole(dialog, name.toUpper()), QStringLiteral("(absent)"));
    EXPECT_EQ(status(dialog), QStringLiteral("Пользователь %1 удалён.").arg(name.toUpper()));
    EXPECT_EQ(boxes(dialog), kClearedBoxes);

    click(dialog, "btnSetRole");
    EXPECT_EQ(status(dialog), QStringLiteral("Выберите пользователя в списке."));
}

// A user of the server with no role here is not one of this database's: listed only when all
// of the server's are asked for, after this database's, and a role makes them one.
TEST(UsersWindow, TheServersOtherUsersAreListedOnlyWhenAskedFor)
{
    const ServerDatabase db;
    SKIP_WITHOUT_SERVER(db);
    const database::Credentials admin = ServerDatabase::administrator();
    if (admin.isEmpty())
        GTEST_SKIP() << "the server administrator's password is not readable here";
    FbConnection connection;
    connection.attach(db.location(), admin.user, admin.password);
    const QString name = ServerDatabase::uniqueUserName().toUpper();
    executeCommitted(connection, QStringLiteral("CREATE USER %1 PASSWORD 'Other-1'").arg(name));
    const auto dropUser = qScopeGuard([&] {
        try {
            office_users::remove(connection, name);
        } catch (const DbError &) {
        }
    });
    ScriptedPrompts prompts;
    UsersDialog dialog(connection, prompts);
    auto *all = dialog.findChild<QCheckBox *>(QStringLiteral("chkAllUsers"));
    ASSERT_EQ(all->text(), QStringLiteral("Показать всех пользователей сервера"));
    EXPECT_FALSE(all->isChecked());
    EXPECT_EQ(shownRole(dialog, name), QStringLiteral("(absent)"));

    all->setChecked(true);
    EXPECT_EQ(shownRole(dialog, name), QStringLiteral("нет роли в этой базе"));
    auto *grid = dialog.findChild<QTableWidget *>(QStringLiteral("gridUsers"));
    bool withoutRoleSeen = false;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const bool withoutRole =
            grid->item(row, 1)->text() == QStringLiteral("нет роли в этой базе");
        EXPECT_TRUE(withoutRole || !withoutRoleSeen) << "row " << row << " among the others";
        withoutRoleSeen = withoutRoleSeen || withoutRole;
    }

    choose(dialog, name);
    chooseRole(dialog, QStringLiteral("Просмотр"));
    click(dialog, "btnSetRole");
    all->setChecked(false);
    EXPECT_EQ(shownRole(dialog, name), QStringLiteral("Просмотр"));
}

} // namespace
