#include "upgrade_progress.h"

#include "ui/application_title.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace {

// Less than this passes as part of the opening itself.
constexpr qint64 kMoment = 500;

} // namespace

UpgradeProgressWindow::UpgradeProgressWindow(QWidget *parent) : m_parent(parent) {}

UpgradeProgressWindow::~UpgradeProgressWindow()
{
    delete m_dialog;
}

UpgradeProgress UpgradeProgressWindow::progress()
{
    return [this](const UpgradeStep &step) {
        if (!step.failure.isEmpty())
            return; // what is still missing is told once the database is open
        if (!m_clock.isValid())
            m_clock.start();
        if (m_dialog || step.rewritesRows || m_clock.elapsed() > kMoment)
            show(step);
    };
}

void UpgradeProgressWindow::show(const UpgradeStep &step)
{
    if (!m_dialog) {
        m_dialog = new QProgressDialog(m_parent);
        m_dialog->setObjectName(QStringLiteral("dlgUpgradeProgress"));
        m_dialog->setWindowTitle(applicationTitle());
        m_dialog->setCancelButton(nullptr);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_shown = true;
    }
    m_dialog->setMaximum(step.count);
    m_dialog->setValue(step.number - 1);
    m_dialog->setLabelText(
        QStringLiteral("База данных обновляется для этой версии программы, это делается один "
                       "раз.\nШаг %1 из %2: %3 (%4)")
            .arg(step.number)
            .arg(step.count)
            .arg(step.part, step.action));
    m_dialog->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
