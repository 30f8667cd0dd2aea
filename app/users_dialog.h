#pragma once

#include <QDialog>

class FbConnection;
class PromptService;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// "Пользователи": the users of a server's database with their roles, and adding one (name,
// password twice, role), a new password or role for the chosen one, and removing them, all
// through the server's own user management. Each change is made at once and said in the status
// line, and the boxes are cleared for the next; a refusal is shown and the boxes stay as typed.
// The server's other users, of no role here, are listed only on request, after this database's.
class UsersDialog : public QDialog {
    Q_OBJECT

public:
    UsersDialog(FbConnection &connection, PromptService &prompts, QWidget *parent = nullptr);

    void btnAddClick();
    void btnSetPasswordClick();
    void btnSetRoleClick();
    void btnRemoveClick();

private:
    void reload(const QString &current = {});
    void showChosenUser();
    QString chosenUserName() const;
    // The user chosen in the list; empty, after saying so, when none is.
    QString chosenUser();
    // The password typed twice; empty, after saying why, when the two differ.
    QString typedPassword();
    template <typename Change> void change(const QString &user, const QString &done, Change &&work);

    FbConnection &m_connection;
    PromptService &m_prompts;
    QTableWidget *m_users;
    QLineEdit *m_name;
    QLineEdit *m_password;
    QLineEdit *m_passwordAgain;
    QComboBox *m_role;
    QCheckBox *m_allUsers;
    QLabel *m_status;
};
