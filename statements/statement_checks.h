#pragma once

#include "statement.h"

#include <QStringList>

// What is checked of a statement: by the reader, and by the window and the command line before
// it is loaded.

// The statement's accounts that are not among the business's own, in the statement's order.
QStringList foreignAccounts(const Statement &statement, const QStringList &ownAccounts);

// "Счет KZ…? не найден в реквизитах. Загрузить все равно?"
QString foreignAccountQuestion(const QStringList &accounts);

// Where the section's totals do not add up, among themselves or to the statement's documents
// of its account and period: one line for each of income, outgo and closing balance that
// differs, with both figures ("поступило по документам 300.00, по итогам выписки 400.00").
// Only the totals the section gives are compared. Empty when all agree.
QStringList totalsMismatches(const Statement &statement, const StatementAccountSection &section);
