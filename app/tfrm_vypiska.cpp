#include "tfrm_vypiska.h"

#include "tfrm_sopostavlenie.h"

#include "core/work_session.h"
#include "data/money.h"
#include "data/tdm.h"
#include "statements/open_documents.h"
#include "statements/statement_checks.h"
#include "statements/statement_reader.h"
#include "ui/command.h"
#include "ui/prompt_service.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Выписка банка");
const QColor kUnmatched(255, 214, 214);

enum Column { Date, Number, Amount, Payer, BinIin, Purpose, Match, ColumnCount };

QString day(QDate date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

TfrmVypiska::TfrmVypiska(WorkSession &session, PromptService &prompts, DialogRunner runDialog,
                         QWidget *parent)
    : QDialog(parent), m_session(session), m_prompts(prompts), m_runDialog(std::move(runDialog))
{
    setObjectName(QStringLiteral("frmVypiska"));
    setWindowTitle(kCaption);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *fileButton = new QPushButton(QStringLiteral("Открыть выписку..."), this);
    fileButton->setObjectName(QStringLiteral("btnFile"));
    top->addWidget(fileButton);
    m_statementLabel = new QLabel(this);
    m_statementLabel->setObjectName(QStringLiteral("lblVypiska"));
    top->addWidget(m_statementLabel, 1);
    layout->addLayout(top);
    m_totalsLabel = new QLabel(this);
    m_totalsLabel->setObjectName(QStringLiteral("lblItogi"));
    m_totalsLabel->setWordWrap(true);
    layout->addWidget(m_totalsLabel);

    m_grid = new QTableWidget(0, ColumnCount, this);
    m_grid->setObjectName(QStringLiteral("dbgrOperacii"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Дата"), QStringLiteral("№"), QStringLiteral("Сумма"),
         QStringLiteral("Плательщик"), QStringLiteral("БИН/ИИН"),
         QStringLiteral("Назначение платежа"), QStringLiteral("Сопоставлено")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grid, 1);

    auto *bottom = new QHBoxLayout;
    m_matchButton = new QPushButton(QStringLiteral("Сопоставление"), this);
    m_matchButton->setObjectName(QStringLiteral("btnSopostavlenie"));
    m_loadButton = new QPushButton(QStringLiteral("Загрузить"), this);
    m_loadButton->setObjectName(QStringLiteral("btnZagruzit"));
    auto *closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("btnClose"));
    bottom->addWidget(m_matchButton);
    bottom->addStretch(1);
    bottom->addWidget(m_loadButton);
    bottom->addWidget(closeButton);
    layout->addLayout(bottom);
    m_matchButton->setEnabled(false);
    m_loadButton->setEnabled(false);

    connectCommand(fileButton, this, m_prompts, [this] { btnFileClick(); });
    connectCommand(m_matchButton, this, m_prompts, [this] { btnSopostavlenieClick(); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, m_matchButton, &QPushButton::click);
    connectCommand(m_loadButton, this, m_prompts, [this] { btnZagruzitClick(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 560);
}

void TfrmVypiska::btnFileClick()
{
    const QString path = m_prompts.chooseFile(
        this, kCaption, QString(), QStringLiteral("Выписки банка (*.txt *.TXT);;Все файлы (*)"));
    if (!path.isEmpty())
        loadFile(path);
}

bool TfrmVypiska::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_prompts.error(
            this, QStringLiteral("Не удалось открыть файл %1: %2").arg(path, file.errorString()),
            kCaption);
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    FbTransaction &transaction = m_session.dm().TsnRW;
    if (!transaction.isActive())
        transaction.start();
    const QStringList own = ownAccounts(transaction);
    auto read = readStatement(bytes, own);
    if (const StatementRefusal *refusal = std::get_if<StatementRefusal>(&read)) {
        m_prompts.error(this, QStringLiteral("Выписка не загружена: %1").arg(refusal->text()),
                        kCaption);
        return false;
    }
    Statement &statement = std::get<Statement>(read);
    if (const QStringList foreign = foreignAccounts(statement, own);
        !foreign.isEmpty() && !m_prompts.confirm(this, foreignAccountQuestion(foreign)))
        return false;
    m_plan.emplace(planImport(transaction, statement));
    m_statement = std::move(statement);

    QStringList accounts(m_statement->accounts.begin(), m_statement->accounts.end());
    m_statementLabel->setText(QStringLiteral("Период: %1 – %2. Счет: %3")
                                  .arg(day(m_statement->from), day(m_statement->to),
                                       accounts.join(QStringLiteral(", "))));
    // A statement whose totals do not add up was refused by the reader.
    m_totalsLabel->setText(m_statement->sections.empty()
                               ? QStringLiteral("Итогов по счету в выписке нет")
                               : QStringLiteral("Итоги выписки сходятся с ее документами"));
    fillGrid();
    return true;
}

QString TfrmVypiska::matchText(const PlannedOperation &planned) const
{
    const QLocale locale;
    const auto amount = [&](double value) { return locale.toString(value, 'f', 2); };
    const auto sharesText = [&](const std::vector<DocumentShare> &shares, double advance) {
        const bool several = shares.size() > 1 || advance > 0;
        QStringList parts;
        for (const DocumentShare &share : shares)
            parts << QStringLiteral("счет № %1").arg(share.invoiceNumber) +
                         (several ? QStringLiteral(": ") + amount(share.amount) : QString());
        if (advance > 0)
            parts << QStringLiteral("аванс: ") + amount(advance);
        return parts.join(QStringLiteral("; "));
    };
    if (planned.alreadyImported)
        return QStringLiteral("уже загружено");
    if (planned.refund)
        return QStringLiteral("возврат клиенту");
    if (planned.awaitsWordOnTyped())
        return QStringLiteral("возможно, уже внесено вручную: ") + typedText(*planned.typed);
    if (planned.typed && *planned.sameAsTyped)
        return QStringLiteral("внесено вручную, не записывать");
    if (planned.match.matched())
        return sharesText(planned.match.shares, planned.match.advance);
    switch (planned.choice.kind) {
    case OperationChoice::Kind::Leave:
        return QStringLiteral("не сопоставлено");
    case OperationChoice::Kind::Advance:
        return QStringLiteral("аванс");
    case OperationChoice::Kind::Ignore:
        return QStringLiteral("не учитывать");
    case OperationChoice::Kind::Documents:
        break;
    }
    double shared = 0;
    for (const DocumentShare &share : planned.choice.shares)
        shared += share.amount;
    return sharesText(planned.choice.shares,
                      std::max(0.0, roundMoney(planned.operation.amount - shared)));
}

void TfrmVypiska::fillGrid()
{
    const QLocale locale;
    const int current = m_grid->currentRow();
    m_grid->setRowCount(int(m_plan->operations.size()));
    bool anythingToLoad = false;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const PlannedOperation &planned = m_plan->operations[size_t(row)];
        const StatementOperation &op = planned.operation;
        const QStringList texts = {day(op.paymentDate()),
                                   op.number,
                                   locale.toString(op.amount, 'f', 2),
                                   planned.client().name,
                                   planned.client().biniin,
                                   op.purpose,
                                   matchText(planned)};
        const bool waiting =
            !planned.alreadyImported && !planned.refund &&
            (planned.awaitsWordOnTyped() ||
             (!planned.match.matched() && planned.choice.kind == OperationChoice::Kind::Leave));
        anythingToLoad =
            anythingToLoad || (!planned.alreadyImported && (!waiting || planned.typed));
        for (int column = 0; column < ColumnCount; ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            if (column == Amount)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (waiting)
                item->setBackground(kUnmatched);
            m_grid->setItem(row, column, item);
        }
    }
    m_grid->resizeColumnsToContents();
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(std::clamp(current, 0, m_grid->rowCount() - 1), 0);
    m_matchButton->setEnabled(m_grid->rowCount() > 0);
    m_loadButton->setEnabled(anythingToLoad);
}

void TfrmVypiska::btnSopostavlenieClick()
{
    const int row = m_grid->currentRow();
    if (!m_plan || row < 0 || row >= int(m_plan->operations.size()))
        return;
    const PlannedOperation &planned = m_plan->operations[size_t(row)];
    if (planned.alreadyImported) {
        m_prompts.inform(this, QStringLiteral("Эта операция уже загружена"));
        return;
    }
    if (planned.refund) {
        m_prompts.inform(this, QStringLiteral("Возврат денег клиенту уменьшает его аванс"));
        return;
    }
    if (planned.match.matched()) {
        m_prompts.inform(this, QStringLiteral("Операция сопоставлена: %1").arg(matchText(planned)));
        return;
    }
    TfrmSopostavlenie dialog(planned, documentsFor(*m_plan, size_t(row)), m_prompts, this);
    if (m_runDialog(dialog) != QDialog::Accepted)
        return;
    setChoice(*m_plan, size_t(row), dialog.choice());
    fillGrid();
}

QString TfrmVypiska::typedText(const TypedBankPayment &typed) const
{
    return QStringLiteral("оплата %1 от %2 по счету № %3")
        .arg(QLocale().toString(typed.amount, 'f', 2), day(typed.date))
        .arg(typed.invoiceNumber);
}

void TfrmVypiska::askAboutTypedPayments()
{
    const QLocale locale;
    for (PlannedOperation &planned : m_plan->operations) {
        if (planned.alreadyImported || !planned.awaitsWordOnTyped())
            continue;
        const StatementOperation &op = planned.operation;
        planned.sameAsTyped = m_prompts.confirm(
            this, QStringLiteral("Платежное поручение № %1 от %2 на сумму %3 (%4): %5 уже "
                                 "внесена вручную. Это те же деньги?\n"
                                 "«Да» — не записывать их второй раз; «Нет» — записать и эту "
                                 "оплату.")
                      .arg(op.number, day(op.documentDate), locale.toString(op.amount, 'f', 2),
                           op.payer.name, typedText(*planned.typed)));
    }
}

void TfrmVypiska::btnZagruzitClick()
{
    askAboutTypedPayments();
    const ImportCounts counts = recordImport(m_session.dm().TsnRW, m_plan->operations);
    m_session.refresh();
    QString text = QStringLiteral("Загружено операций: %1. Без сопоставления: %2. "
                                  "Были загружены раньше: %3.")
                       .arg(counts.recorded)
                       .arg(counts.unmatched)
                       .arg(counts.alreadyImported);
    QStringList meanwhile;
    for (const std::size_t index : counts.loadedMeanwhile) {
        const StatementOperation &op = m_plan->operations[index].operation;
        meanwhile << QStringLiteral("№ %1 от %2").arg(op.number, day(op.documentDate));
    }
    if (!meanwhile.isEmpty())
        text += QStringLiteral("\nУже загружены с другого компьютера: %1.")
                    .arg(meanwhile.join(QStringLiteral(", ")));
    m_prompts.inform(this, text);
    FbTransaction &transaction = m_session.dm().TsnRW;
    if (!transaction.isActive())
        transaction.start();
    m_plan.emplace(planImport(transaction, *m_statement));
    fillGrid();
}

void addBankStatementCommand(QMenu &menu, WorkSession &session, PromptService &prompts,
                             QWidget *parent)
{
    QAction *action = menu.addAction(QStringLiteral("Выписка банка..."));
    action->setObjectName(QStringLiteral("actVypiska"));
    connectCommand(action, &QAction::triggered, parent, prompts, [&session, &prompts, parent] {
        TfrmVypiska window(session, prompts, execDialog, parent);
        execDialog(window);
    });
}
