#include "users_dialog.h"

#include "data/db_error.h"
#include "data/office_users.h"
#include "ui/command_row.h"
#include "ui/prompt_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("Пользователи");
const QString kNoRoleHere = QStringLiteral("нет роли в этой базе");

// What each role may do, in the words of the work, as the server's grants to the role allow it.
QString duties(roles::Role role)
{
    switch (role) {
    case roles::Role::Accountant:
        return QStringLiteral("Всё: создаёт, изменяет и удаляет документы, оплаты и выписки "
                              "банка, ведёт справочники, реквизиты фирмы, настройки и формы.");
    case roles::Role::Manager:
        return QStringLiteral("Создаёт и изменяет документы, но не удаляет их; ведёт справочники "
                              "(клиенты, товары и услуги, коды КНП), оплаты и выписки банка, "
                              "отправляет документы по почте. Реквизиты фирмы, настройки и "
                              "формы только смотрит.");
    case roles::Role::Viewer:
        break;
    }
    return QStringLiteral("Только смотрит и печатает документы и справочники, ничего не "
                          "меняет.");
}

QString roleObjectName(roles::Role role)
{
    return QStringLiteral("lblRole_") + roles::commandWord(role);
}

} // namespace

UsersDialog::UsersDialog(FbConnection &connection, PromptService &prompts, QWidget *parent)
    : QDialog(parent), m_connection(connection), m_prompts(prompts),
      m_users(new QTableWidget(0, 2, this)), m_name(new QLineEdit(this)),
      m_password(new QLineEdit(this)), m_passwordAgain(new QLineEdit(this)),
      m_role(new QComboBox(this)),
      m_allUsers(new QCheckBox(QStringLiteral("Показать всех пользователей сервера"), this)),
      m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("UsersDialog"));
    setWindowTitle(kCaption);
    m_users->setObjectName(QStringLiteral("gridUsers"));
    m_users->setHorizontalHeaderLabels({QStringLiteral("Пользователь"), QStringLiteral("Роль")});
    m_users->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_users->setSelectionMode(QAbstractItemView::SingleSelection);
    m_users->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_users->horizontalHeader()->setStretchLastSection(true);
    m_users->verticalHeader()->hide();
    m_name->setObjectName(QStringLiteral("edName"));
    m_name->setMaxLength(31);
    m_password->setObjectName(QStringLiteral("edPassword"));
    m_passwordAgain->setObjectName(QStringLiteral("edPasswordAgain"));
    for (QLineEdit *edit : {m_password, m_passwordAgain})
        edit->setEchoMode(QLineEdit::Password);
    m_role->setObjectName(QStringLiteral("cbRole"));
    for (roles::Role role : roles::kAllRoles)
        m_role->addItem(roles::title(role), int(role));

    m_allUsers->setObjectName(QStringLiteral("chkAllUsers"));
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Имя:"), m_name);
    form->addRow(QStringLiteral("Пароль:"), m_password);
    form->addRow(QStringLiteral("Пароль ещё раз:"), m_passwordAgain);
    form->addRow(QStringLiteral("Роль:"), m_role);
    auto *rolesBox = new QGroupBox(QStringLiteral("Что может каждая роль"), this);
    auto *rolesLayout = new QVBoxLayout(rolesBox);
    for (roles::Role role : roles::kAllRoles) {
        auto *line = new QLabel(
            QStringLiteral("<b>%1</b><br>%2").arg(roles::title(role), duties(role)), rolesBox);
        line->setObjectName(roleObjectName(role));
        line->setWordWrap(true);
        rolesLayout->addWidget(line);
    }
    QPushButton *add = commandButton(this, "btnAdd", QStringLiteral("Добавить"));
    QPushButton *setPassword =
        commandButton(this, "btnSetPassword", QStringLiteral("Сменить пароль"));
    QPushButton *setRole = commandButton(this, "btnSetRole", QStringLiteral("Сменить роль"));
    QPushButton *remove = commandButton(this, "btnRemove", QStringLiteral("Удалить"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_users);
    layout->addWidget(m_allUsers);
    layout->addLayout(form);
    layout->addWidget(rolesBox);
    layout->addLayout(commandRow(*this, {add, setPassword, setRole, remove}));
    layout->addWidget(m_status);

    connect(add, &QPushButton::clicked, this, &UsersDialog::btnAddClick);
    connect(setPassword, &QPushButton::clicked, this, &UsersDialog::btnSetPasswordClick);
    connect(setRole, &QPushButton::clicked, this, &UsersDialog::btnSetRoleClick);
    connect(remove, &QPushButton::clicked, this, &UsersDialog::btnRemoveClick);
    connect(m_allUsers, &QCheckBox::toggled, this, [this] { reload(chosenUserName()); });
    // The chosen user's name and role, ready for a change; a click on the row the last change
    // left chosen fills the cleared boxes again.
    connect(m_users, &QTableWidget::itemSelectionChanged, this, &UsersDialog::showChosenUser);
    connect(m_users, &QTableWidget::cellClicked, this, &UsersDialog::showChosenUser);
    reload();
}

void UsersDialog::showChosenUser()
{
    const QString user = chosenUserName();
    if (user.isEmpty())
        return;
    m_name->setText(user);
    const int index = m_role->findText(m_users->item(m_users->currentRow(), 1)->text());
    if (index >= 0)
        m_role->setCurrentIndex(index);
}

void UsersDialog::reload(const QString &current)
{
    std::vector<office_users::User> users;
    try {
        users = office_users::list(m_connection);
    } catch (const DbError &e) {
        m_prompts.error(this, e.message(), kCaption);
    }
    // This database's users first; the server's others after them, greyed, when asked for.
    std::stable_partition(users.begin(), users.end(),
                          [](const office_users::User &user) { return user.role.has_value(); });
    if (!m_allUsers->isChecked())
        std::erase_if(users, [](const office_users::User &user) { return !user.role; });
    const QSignalBlocker quiet(m_users);
    m_users->clearSelection();
    m_users->setRowCount(int(users.size()));
    for (int row = 0; row < int(users.size()); ++row) {
        const office_users::User &user = users[std::size_t(row)];
        auto *name = new QTableWidgetItem(user.name);
        auto *role = new QTableWidgetItem(user.role ? roles::title(*user.role) : kNoRoleHere);
        if (!user.role) {
            for (QTableWidgetItem *item : {name, role})
                item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
        }
        m_users->setItem(row, 0, name);
        m_users->setItem(row, 1, role);
        if (user.name.compare(current, Qt::CaseInsensitive) == 0)
            m_users->selectRow(row);
    }
}

QString UsersDialog::chosenUserName() const
{
    const QList<QTableWidgetItem *> chosen = m_users->selectedItems();
    return chosen.isEmpty() ? QString() : m_users->item(chosen.first()->row(), 0)->text();
}

QString UsersDialog::chosenUser()
{
    const QString user = chosenUserName();
    if (user.isEmpty())
        m_status->setText(QStringLiteral("Выберите пользователя в списке."));
    return user;
}

QString UsersDialog::typedPassword()
{
    if (m_password->text() != m_passwordAgain->text()) {
        m_prompts.error(this, QStringLiteral("Пароли не совпадают."), kCaption);
        return {};
    }
    if (const QString problem = office_users::passwordProblem(m_password->text());
        !problem.isEmpty()) {
        m_prompts.error(this, problem, kCaption);
        return {};
    }
    return m_password->text();
}

template <typename Change>
void UsersDialog::change(const QString &user, const QString &done, Change &&work)
{
    try {
        work();
    } catch (const DbError &e) {
        m_status->clear();
        m_prompts.error(this, e.message(), kCaption);
        reload(user);
        return;
    }
    m_status->setText(done);
    for (QLineEdit *box : {m_name, m_password, m_passwordAgain})
        box->clear();
    reload(user);
}

void UsersDialog::btnAddClick()
{
    const QString name = m_name->text().trimmed();
    if (const QString problem = office_users::nameProblem(name); !problem.isEmpty()) {
        m_prompts.error(this, problem, kCaption);
        return;
    }
    const QString password = typedPassword();
    if (password.isEmpty())
        return;
    const auto role = roles::Role(m_role->currentData().toInt());
    change(name,
           QStringLiteral("Пользователь %1 добавлен с ролью «%2».")
               .arg(name.toUpper(), roles::title(role)),
           [&] { office_users::add(m_connection, name, password, role); });
}

void UsersDialog::btnSetPasswordClick()
{
    const QString user = chosenUser();
    if (user.isEmpty())
        return;
    const QString password = typedPassword();
    if (password.isEmpty())
        return;
    change(user, QStringLiteral("Пароль пользователя %1 изменён.").arg(user),
           [&] { office_users::setPassword(m_connection, user, password); });
}

void UsersDialog::btnSetRoleClick()
{
    const QString user = chosenUser();
    if (user.isEmpty())
        return;
    const auto role = roles::Role(m_role->currentData().toInt());
    change(user,
           QStringLiteral("Пользователю %1 назначена роль «%2».").arg(user, roles::title(role)),
           [&] { office_users::setRole(m_connection, user, role); });
}

void UsersDialog::btnRemoveClick()
{
    const QString user = chosenUser();
    if (user.isEmpty() ||
        !m_prompts.confirm(this, QStringLiteral("Удалить пользователя %1?").arg(user)))
        return;
    change(QString(), QStringLiteral("Пользователь %1 удалён.").arg(user),
           [&] { office_users::remove(m_connection, user); });
}
