// Feeds arbitrary bytes to the reader of bank statements, as a file chosen in "Выписка банка"
// or given to import-statement would be: it must either refuse them with a reason or give a
// statement whose operations can be recorded.

#include "fuzz/fuzz_driver.h"
#include "statements/statement_checks.h"
#include "statements/statement_reader.h"

#include <QByteArray>

#include <cstdlib>

void fuzzStart() {}

void fuzzOne(QByteArrayView data)
{
    const QStringList own{QStringLiteral("KZ12722S000012345678")};
    const auto read = readStatement(data.toByteArray(), own);
    if (const StatementRefusal *refusal = std::get_if<StatementRefusal>(&read)) {
        if (refusal->reason.isEmpty())
            std::abort(); // a refusal must say why
        return;
    }
    const Statement &statement = std::get<Statement>(read);
    for (const StatementOperation &op : statement.operations) {
        // What is recorded as a payment has a number, a date and an amount above zero.
        if (op.number.isEmpty() || !op.paymentDate().isValid() || !(op.amount > 0))
            std::abort();
    }
    foreignAccounts(statement, own);
}
