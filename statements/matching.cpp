#include "matching.h"

#include "invoice_numbers.h"

#include "data/money.h"

#include <algorithm>
#include <tuple>

namespace {

bool isOpen(const OpenDocument &document)
{
    return roundMoney(document.due) > 0;
}

bool sameMoney(double a, double b)
{
    return roundMoney(a) == roundMoney(b);
}

// The open documents whose number (invoice or VAT invoice) the purpose names.
std::vector<const OpenDocument *> named(const std::vector<OpenDocument> &documents,
                                        const std::vector<int> &numbers, int OpenDocument::*number)
{
    std::vector<const OpenDocument *> result;
    for (const OpenDocument &d : documents) {
        if (isOpen(d) && d.*number > 0 &&
            std::find(numbers.begin(), numbers.end(), d.*number) != numbers.end())
            result.push_back(&d);
    }
    return result;
}

double dueOf(const std::vector<const OpenDocument *> &documents)
{
    double total = 0;
    for (const OpenDocument *d : documents)
        total += roundMoney(d->due);
    return roundMoney(total);
}

DocumentShare shareOf(const OpenDocument &document, double amount)
{
    return {document.kod, roundMoney(amount), document.invoiceNumber};
}

// The named documents' part of the payment: one whose due is exactly the payment takes it all;
// else the oldest first until the payment is spent; what all of them do not take is left over.
DocumentMatch payNamed(std::vector<const OpenDocument *> documents, double amount)
{
    DocumentMatch match;
    match.rule = MatchRule::NumberInPurpose;
    for (const OpenDocument *d : documents) {
        if (sameMoney(d->due, amount)) {
            match.shares.push_back(shareOf(*d, amount));
            return match;
        }
    }
    std::stable_sort(documents.begin(), documents.end(),
                     [](const OpenDocument *a, const OpenDocument *b) {
                         return std::tuple(a->date, a->invoiceNumber, a->kod) <
                                std::tuple(b->date, b->invoiceNumber, b->kod);
                     });
    double left = roundMoney(amount);
    for (const OpenDocument *d : documents) {
        if (left <= 0)
            break;
        const double share = std::min(left, roundMoney(d->due));
        match.shares.push_back(shareOf(*d, share));
        left = roundMoney(left - share);
    }
    match.advance = left;
    return match;
}

} // namespace

DocumentMatch matchDocuments(const std::vector<OpenDocument> &documents, const QString &purpose,
                             double amount)
{
    const std::vector<int> numbers = invoiceNumbersIn(purpose);
    if (!numbers.empty()) {
        const auto byInvoice = named(documents, numbers, &OpenDocument::invoiceNumber);
        const auto byVatInvoice = named(documents, numbers, &OpenDocument::vatInvoiceNumber);
        const auto takes = [&](const std::vector<const OpenDocument *> &d) {
            return !d.empty() && roundMoney(dueOf(d) - amount) >= 0;
        };
        if (takes(byInvoice) || (!byInvoice.empty() && !takes(byVatInvoice)))
            return payNamed(byInvoice, amount);
        if (!byVatInvoice.empty())
            return payNamed(byVatInvoice, amount);
    }
    const OpenDocument *exact = nullptr;
    for (const OpenDocument &d : documents) {
        if (isOpen(d) && sameMoney(d.due, amount)) {
            if (exact)
                return {};
            exact = &d;
        }
    }
    if (!exact)
        return {};
    return {MatchRule::ExactAmount, {shareOf(*exact, amount)}, 0};
}

DocumentMatcher::DocumentMatcher(QHash<QString, std::vector<OpenDocument>> byBin)
    : m_byBin(std::move(byBin))
{}

DocumentMatch DocumentMatcher::match(const QString &payerBin, const QString &purpose, double amount)
{
    const QString bin = payerBin.trimmed();
    if (bin.isEmpty())
        return {};
    const auto found = m_byBin.constFind(bin);
    if (found == m_byBin.constEnd())
        return {};
    const DocumentMatch match = matchDocuments(*found, purpose, amount);
    take(bin, match.shares);
    return match;
}

void DocumentMatcher::take(const QString &payerBin, const std::vector<DocumentShare> &shares)
{
    const auto found = m_byBin.find(payerBin.trimmed());
    if (found == m_byBin.end())
        return;
    for (OpenDocument &d : *found) {
        for (const DocumentShare &share : shares) {
            if (d.kod == share.document)
                d.due = roundMoney(d.due - share.amount);
        }
    }
}

void DocumentMatcher::giveBack(const QString &payerBin, const std::vector<DocumentShare> &shares)
{
    std::vector<DocumentShare> negative = shares;
    for (DocumentShare &share : negative)
        share.amount = -share.amount;
    take(payerBin, negative);
}

std::vector<OpenDocument>
DocumentMatcher::documentsOf(const QString &payerBin,
                             const std::vector<DocumentShare> &ownShares) const
{
    std::vector<OpenDocument> result;
    for (OpenDocument d : m_byBin.value(payerBin.trimmed())) {
        for (const DocumentShare &share : ownShares) {
            if (d.kod == share.document)
                d.due = roundMoney(d.due + share.amount);
        }
        if (isOpen(d))
            result.push_back(d);
    }
    return result;
}
