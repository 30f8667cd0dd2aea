#pragma once

#include "matching.h"
#include "open_documents.h"
#include "statement.h"

#include <optional>
#include <vector>

class FbTransaction;

// Recording a statement's money with the clients: each operation once, with the payments it
// makes, and the money sent back to clients.

// What the user chose for an operation the matching left alone.
struct OperationChoice {
    enum class Kind {
        Leave,     // not recorded: the next load offers it again
        Documents, // split over documents; what the shares leave is the client's advance
        Advance,   // all of it on account of the client
        Ignore     // recorded, so that it is not offered again, and pays nothing
    };
    Kind kind = Kind::Leave;
    std::vector<DocumentShare> shares;
};

struct PlannedOperation {
    StatementOperation operation;
    // Money sent back to a client (an outgoing operation to a client's BIN/IIN): it lowers the
    // client's advance and pays nothing.
    bool refund = false;
    bool alreadyImported = false; // the same operation of the same payer stored before
    DocumentMatch match;
    OperationChoice choice; // for one without a match
    // A bank payment typed by hand of the same document and amount within a few days: probably
    // the same money. Nothing is recorded for the operation until the user says whether it is
    // (`sameAsTyped`): the same money is recorded as ignored, other money as matched or chosen.
    std::optional<TypedBankPayment> typed;
    std::optional<bool> sameAsTyped;

    // The client the operation's money came from or went to.
    const StatementParty &client() const { return refund ? operation.receiver : operation.payer; }
    // Whether the user's word is still wanted before anything is recorded for it.
    bool awaitsWordOnTyped() const { return typed && !sameAsTyped; }
};

struct StatementPlan {
    // The incoming operations and the refunds to clients, in the statement's order.
    std::vector<PlannedOperation> operations;
    DocumentMatcher matcher; // the payers' documents with what stays due
};

// How many days a typed payment may stand from the statement's date and still be taken for the
// same money.
inline constexpr int kTypedPaymentDays = 3;

// The incoming operations and the refunds of the statement, each marked when imported before,
// else matched to open documents of its payer and checked against the payments typed by hand.
StatementPlan planImport(FbTransaction &transaction, const Statement &statement);

// The operation's choice replaced by `choice`: what its shares take of the documents' dues
// moves from the old shares to the new ones, for the other operations of the statement.
void setChoice(StatementPlan &plan, std::size_t index, OperationChoice choice);
// The documents the operation of `index` may pay, with what the other operations' matches and
// choices leave of their dues.
std::vector<OpenDocument> documentsFor(const StatementPlan &plan, std::size_t index);

// Why the choice cannot be recorded ("Сумма по документам больше суммы операции"); empty when
// it can.
QString choiceProblem(const PlannedOperation &planned);

struct ImportCounts {
    int recorded = 0;  // operations stored, with their payments
    int unmatched = 0; // left for the user
    int alreadyImported = 0;
    int typedBefore = 0; // left for the user's word: probably the same money as a typed payment
    // The operations (indices into the plan) the plan took for new that were found stored when
    // recording: another computer loaded them meanwhile.
    std::vector<std::size_t> loadedMeanwhile;
};

// Stores each matched or decided operation not stored before (looked up again here, and held
// by the database's key of an operation) with its payments, all or nothing: on an error nothing
// of it stays and the error goes on to the caller, who commits the transaction.
ImportCounts recordImport(FbTransaction &transaction, const std::vector<PlannedOperation> &plan);
