// Feeds arbitrary bytes to the reader of CSV tables, as a file chosen for import would be: it
// must either refuse them with a reason or give a table within its limits.

#include "fuzz/fuzz_driver.h"
#include "imports/csv_reader.h"

#include <QByteArray>

#include <cstdlib>

void fuzzStart() {}

void fuzzOne(QByteArrayView data)
{
    const TableRead read = csv::readBytes(data.toByteArray());
    if (!read.ok())
        return;
    // A table has a header and at least one row, each within the column limit.
    if (read.table.header.isEmpty() || read.table.rows.empty() || read.table.encoding.isEmpty())
        std::abort();
    if (read.table.header.size() > csv::kMaxColumns + 1)
        std::abort();
    for (const QStringList &row : read.table.rows) {
        if (row.isEmpty() || row.size() > csv::kMaxColumns + 1)
            std::abort();
    }
}
