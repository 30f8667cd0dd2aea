#include "background_sending.h"

namespace mail {

BackgroundSending::BackgroundSending(Sender send, MailServer server, Message message,
                                     QObject *parent)
    : QObject(parent), m_send(std::move(send)), m_server(std::move(server)),
      m_message(std::move(message))
{}

BackgroundSending::~BackgroundSending()
{
    if (m_thread) {
        m_cancelled = true;
        m_thread->wait();
        delete m_thread;
    }
}

void BackgroundSending::start()
{
    m_thread = QThread::create([this] {
        m_result = m_send(m_server, m_message,
                          [this](qint64 sent, qint64 total) { return relayProgress(sent, total); });
    });
    // QThread::finished comes from the sending's thread; handled here, on this object's.
    connect(m_thread, &QThread::finished, this, [this] {
        m_finished = true;
        emit finished(m_result);
    });
    m_thread->start();
}

bool BackgroundSending::relayProgress(qint64 sent, qint64 total)
{
    const int percent = total > 0 ? int(std::min<qint64>(sent * 100 / total, 100)) : 0;
    // libcurl calls many times a second; the window hears of each new percent only.
    if (m_percent.exchange(percent) != percent)
        QMetaObject::invokeMethod(
            this, [this, percent] { emit progressed(percent); }, Qt::QueuedConnection);
    return !m_cancelled;
}

} // namespace mail
