#pragma once

#include "matching.h"

#include <QHash>
#include <QSet>
#include <QStringList>

class FbTransaction;

// The business's own accounts: the requisites' account and every account of the business's list.
QStringList ownAccounts(FbTransaction &transaction);

// The documents with money due of the clients with these BIN/IINs, by BIN/IIN, each client's in
// the order of their invoice numbers, with their invoice dates. Archived documents count: an
// archived invoice can still be owed.
QHash<QString, std::vector<OpenDocument>> openDocumentsOf(FbTransaction &transaction,
                                                          const QSet<QString> &binIins);

// Of these BIN/IINs, those of clients: in the reference book or named by a document.
QSet<QString> clientBinIins(FbTransaction &transaction, const QSet<QString> &binIins);

// A bank payment typed by hand (not from a statement) of a document of one of the payers.
struct TypedBankPayment {
    int kod = 0;
    int document = 0;
    int invoiceNumber = 0;    // the document's NUMSCH
    int vatInvoiceNumber = 0; // NUMSCHF
    QString payerBin;         // the document's BIN/IIN
    QDate date;
    double amount = 0;
};

// The typed bank payments dated from..to of the documents of these BIN/IINs, by date.
std::vector<TypedBankPayment> typedBankPayments(FbTransaction &transaction,
                                                const QSet<QString> &binIins, QDate from, QDate to);
