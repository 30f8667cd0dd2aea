// Feeds arbitrary bytes to the prepared-report reader; whatever it accepts must be written
// out and read back as the same file, and is drawn, so that nothing a file can say makes the
// program crash.
//
// How it is built and run: fuzz_driver.h and the README.

#include "fuzz/fuzz_driver.h"
#include "report/prepared_io.h"
#include "report/report_draw.h"
#include "report/report_output.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

void fuzzOne(QByteArrayView data)
{
    zreport::PreparedReport report;
    QString error;
    if (!zreport::readPreparedReport(data, report, &error)) {
        if (error.isEmpty())
            std::abort(); // a refusal must say why
        return;
    }
    // What was accepted is written out again and read back as the same file.
    QByteArray written;
    QBuffer sink(&written);
    sink.open(QIODevice::WriteOnly);
    if (!zreport::writePreparedReport(report, sink))
        std::abort();
    zreport::PreparedReport reloaded;
    if (!zreport::readPreparedReport(written, reloaded, &error))
        std::abort();
    QByteArray rewritten;
    QBuffer again(&rewritten);
    again.open(QIODevice::WriteOnly);
    zreport::writePreparedReport(reloaded, again);
    if (rewritten != written)
        std::abort();
    QBuffer json;
    json.open(QIODevice::WriteOnly);
    zreport::writePreparedJson(report, json);
    QImage image(64, 64, QImage::Format_RGB32);
    QPainter painter(&image);
    for (const zreport::PreparedPage &page : report.pages())
        zreport::drawPreparedPage(painter, report, page, 0.05, 0.05);
}

void fuzzStart()
{
    static int argc = 1;
    static char name[] = "fuzz_prepared_report";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv); // fonts for drawing
}
