#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <vector>

// Which open documents an incoming payment pays. Pure: the documents are given.

// A document of the payer with money still due.
struct OpenDocument {
    int kod = 0;
    int invoiceNumber = 0;    // NUMSCH
    int vatInvoiceNumber = 0; // NUMSCHF
    double due = 0;           // its amount less what was paid
    QDate date;               // DATASCH: the oldest is paid first
};

// A part of a payment that goes to a document.
struct DocumentShare {
    int document = 0; // KOD
    double amount = 0;
    int invoiceNumber = 0; // the document's NUMSCH, to name it
};

enum class MatchRule {
    None,            // left for the user
    NumberInPurpose, // the purpose names the documents
    ExactAmount      // the one open document whose due is the payment's amount
};

struct DocumentMatch {
    MatchRule rule = MatchRule::None;
    std::vector<DocumentShare> shares; // empty when none
    double advance = 0; // what the shares leave of the payment: on account of the client

    bool matched() const { return rule != MatchRule::None; }
};

// What a payment pays, as an accountant reads it:
// - the documents whose invoice numbers the purpose names (else those whose VAT invoice numbers
//   it names, when they take the payment and the invoices do not): one of them whose due is
//   exactly the payment takes it all; else they are paid the oldest first until the payment is
//   spent; what is left when all of them are paid is the client's advance;
// - else the one open document whose due is exactly the payment;
// - else none.
DocumentMatch matchDocuments(const std::vector<OpenDocument> &documents, const QString &purpose,
                             double amount);

// The open documents of the payers by BIN/IIN, matched against a statement's payments in turn:
// what a payment pays, matched or chosen by the user, is off its documents' dues for the others.
class DocumentMatcher {
public:
    explicit DocumentMatcher(QHash<QString, std::vector<OpenDocument>> byBin);

    DocumentMatch match(const QString &payerBin, const QString &purpose, double amount);
    // Takes the shares off the payer's dues; `giveBack` adds what shares took back.
    void take(const QString &payerBin, const std::vector<DocumentShare> &shares);
    void giveBack(const QString &payerBin, const std::vector<DocumentShare> &shares);
    // The payer's documents with money still due after the matches and choices so far, as if
    // `ownShares` (those of the payment being decided) were not taken.
    std::vector<OpenDocument> documentsOf(const QString &payerBin,
                                          const std::vector<DocumentShare> &ownShares = {}) const;

private:
    QHash<QString, std::vector<OpenDocument>> m_byBin;
};
