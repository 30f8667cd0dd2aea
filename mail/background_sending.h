#pragma once

#include "send_mail.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>

namespace mail {

using Sender = std::function<SendResult(const MailServer &, const Message &, const Progress &)>;

// One message sent on a thread of its own, so that the window that sends it stays live. What
// it tells (progressed, finished) arrives on the thread this object lives in; cancel() stops
// the sending at libcurl's next call of the progress, at least once a second.
class BackgroundSending : public QObject {
    Q_OBJECT

public:
    BackgroundSending(Sender send, MailServer server, Message message, QObject *parent = nullptr);
    // Cancels a sending still under way and waits for its thread.
    ~BackgroundSending() override;

    void start();
    void cancel() { m_cancelled = true; }
    bool isRunning() const { return m_thread && !m_finished; }

signals:
    void progressed(int percent);
    // The sending's result; a cancelled one says so (SendResult::cancelled).
    void finished(const mail::SendResult &result);

private:
    bool relayProgress(qint64 sent, qint64 total);

    Sender m_send;
    MailServer m_server;
    Message m_message;
    SendResult m_result; // written by the thread, read once it has finished
    QPointer<QThread> m_thread;
    bool m_finished = false;
    std::atomic<bool> m_cancelled{false};
    std::atomic<int> m_percent{-1};
};

} // namespace mail
