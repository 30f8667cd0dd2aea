#pragma once

#include <QString>

#include <vector>

// The document numbers a payment's purpose names as an accountant reads it: those after "счет",
// "сч.", "счету", "счет на оплату", "счет-фактура", "СФ", "с/ф", "инвойс", "invoice", "шот",
// "шот-фактура", and those listed after one of them ("счетам 12, 13 и №14"). A number after
// "договор", "дог.", "контракт" or "№" alone names no invoice; the parts of a date or an amount
// and a rate ("12%") are no numbers.
std::vector<int> invoiceNumbersIn(const QString &purpose);
