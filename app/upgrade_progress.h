#pragma once

#include "data/program_tables.h"

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;
class QWidget;

// Shows the steps of making what the database lacks of the program's tables, as the opening
// runs them, in a progress window once they take more than a moment: filling the rows kept
// for every document of a large database takes seconds. The opening runs on the window's
// thread before its event loop, so the window is painted at each step.
class UpgradeProgressWindow {
public:
    explicit UpgradeProgressWindow(QWidget *parent);
    ~UpgradeProgressWindow();
    UpgradeProgressWindow(const UpgradeProgressWindow &) = delete;
    UpgradeProgressWindow &operator=(const UpgradeProgressWindow &) = delete;

    // What the opening tells of each step.
    UpgradeProgress progress();
    // Whether the window was shown (for the tests).
    bool shown() const { return m_shown; }

private:
    void show(const UpgradeStep &step);

    QWidget *m_parent;
    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_clock;
    bool m_shown = false;
};
