#pragma once

#include "database_backup.h"

#include <QString>
#include <QStringList>

// The engine's validation of a Zarnik database, and the check of the figures the database
// keeps beside each document against what they are kept from, told in plain words
// (validation_report).
namespace zbackup {

struct Validation {
    bool checked = false;        // false when the validation could not run (see `message`)
    QStringList findings;        // the engine's lines that report a fault; empty when sound
    QStringList keptDifferences; // kept rows that differ from their documents, and the like
    QString message;             // the result in plain words

    bool sound() const { return checked && findings.isEmpty() && keptDifferences.isEmpty(); }
};

// Runs the engine's validation of the database at `location` (it may be open), then compares
// its kept rows (kept_amounts::differences).
Validation validateDatabase(const QString &location,
                            const Credentials &credentials = embeddedCredentials());

} // namespace zbackup
