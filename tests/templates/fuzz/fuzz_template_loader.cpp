// Feeds arbitrary bytes to the loader of report templates, as a template file opened in the
// designer or kept in the database would be: it must either refuse them with a reason or give
// a model that the writer puts back as a file the loader reads to the same model.

#include "fuzz/fuzz_driver.h"
#include "templates/template_loader.h"
#include "templates/template_writer.h"

#include <QGuiApplication>

#include <cstdlib>

void fuzzStart()
{
    static int argc = 1;
    static char name[] = "fuzz_template_loader";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv); // the fonts of the text objects
}

void fuzzOne(QByteArrayView data)
{
    const QString name = QStringLiteral("fuzz.xml");
    QString error;
    const auto report = ztemplates::loadTemplateBytes(data.toByteArray(), name, &error);
    if (!report) {
        if (error.isEmpty())
            std::abort(); // a refusal must say why
        return;
    }
    const QByteArray written = ztemplates::writeTemplate(*report);
    const auto reloaded = ztemplates::loadTemplateBytes(written, name, &error);
    if (!reloaded || ztemplates::writeTemplate(*reloaded) != written)
        std::abort();
}
