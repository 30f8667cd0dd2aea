#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class FbTransaction;

// The row kept beside each document (DOC_AMOUNTS, see program_tables.h) checked against what it
// is kept from, and written afresh from it: the document's lines, its due date and its own
// columns.
namespace kept_amounts {

// The statements that write every kept row afresh. The triggers that keep the rows run them
// once they are made, and a repair runs them all in one transaction.
inline constexpr const char *kAmountsFromLines =
    "UPDATE DOC_AMOUNTS A SET AMOUNT = "
    "COALESCE((SELECT SUM(L.STREALIZ) FROM DETAILDOCS L WHERE L.KODDOCS = A.KODDOCS), 0)";
inline constexpr const char *kDueDatesFromDueDates =
    "UPDATE DOC_AMOUNTS A SET SROK = (SELECT S.SROK FROM DUEDATES S WHERE S.KODDOCS = "
    "A.KODDOCS)";
inline constexpr const char *kRowsOfDocumentsGone =
    "DELETE FROM DOC_AMOUNTS A WHERE NOT EXISTS (SELECT 1 FROM DOCS D WHERE D.KOD = A.KODDOCS)";
inline constexpr const char *kRowsFromDocuments =
    "MERGE INTO DOC_AMOUNTS A USING DOCS D ON A.KODDOCS = D.KOD "
    "WHEN MATCHED THEN UPDATE SET NUMSCH = D.NUMSCH, DATASCH = D.DATASCH, "
    "NAMEORG = D.NAMEORG, BINIIN = D.BINIIN "
    "WHEN NOT MATCHED THEN "
    "INSERT (KODDOCS, AMOUNT, SROK, NUMSCH, DATASCH, NAMEORG, BINIIN) VALUES (D.KOD, "
    "COALESCE((SELECT SUM(L.STREALIZ) FROM DETAILDOCS L WHERE L.KODDOCS = D.KOD), 0), "
    "(SELECT S.SROK FROM DUEDATES S WHERE S.KODDOCS = D.KOD), "
    "D.NUMSCH, D.DATASCH, D.NAMEORG, D.BINIIN)";

// What differs, one line per document or payment, in the user's words.
struct Differences {
    QStringList documents; // a kept row that differs from its document, or is missing
    QStringList rowsWithoutDocument;
    QStringList paymentsWithoutDocument;

    bool empty() const
    {
        return documents.isEmpty() && rowsWithoutDocument.isEmpty() &&
               paymentsWithoutDocument.isEmpty();
    }
    QStringList all() const { return documents + rowsWithoutDocument + paymentsWithoutDocument; }
};

// Compares every kept row with its document: the amount with the sum of its lines to tiyn,
// the due date with DUEDATES, the number, invoice date, name and BIN/IIN with DOCS; and lists
// the rows and payments whose document no longer exists. Nothing to compare in a database
// without the rows (another program's, or one not yet upgraded).
Differences differences(FbTransaction &transaction);

// Writes every kept row afresh (kAmountsFromLines and the rest) and gives what differed
// before. Payments are money received and stay, whatever document they name.
Differences rebuild(FbTransaction &transaction);

} // namespace kept_amounts
