#pragma once

#include "mail/background_sending.h"

#include <QDialog>

#include <memory>

#include <functional>

class PasswordStore;
class PromptService;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSettings;
class QPushButton;
class QSpinBox;

// "Настройки почты": the office's outgoing server and the sender, kept in the settings file;
// the password goes to the desktop's keyring only. "Проверить" sends a test message to the
// sender through `send`, on a thread of its own so that the window stays live, and says
// plainly what failed; closing the window while it goes cancels it.
class MailSettingsDialog : public QDialog {
public:
    using Sender = mail::Sender;

    MailSettingsDialog(QSettings &settings, PasswordStore &passwords, PromptService &prompts,
                       Sender send, QWidget *parent = nullptr);

    // The server as the boxes give it now, the password included.
    mail::MailServer server() const;

    // The test message is on its way (for the tests, which wait for its end).
    bool isChecking() const { return m_check && m_check->isRunning(); }

private:
    void securityChanged(int index);
    void btnCheckClick();
    void checkFinished(const mail::SendResult &result, const QString &address);
    void btnOKClick();

    QSettings &m_settings;
    PasswordStore &m_passwords;
    PromptService &m_prompts;
    Sender m_send;
    mail::MailServer m_loaded; // kept for what the boxes do not show
    QLineEdit *m_host;
    QSpinBox *m_port;
    QComboBox *m_security;
    int m_shownSecurity = 0;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QLineEdit *m_senderName;
    QLineEdit *m_senderAddress;
    QCheckBox *m_copyToSender;
    QPushButton *m_checkButton;
    std::unique_ptr<mail::BackgroundSending> m_check;
};
