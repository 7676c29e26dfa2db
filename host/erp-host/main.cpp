/*
 * Entry point of erp-host. Help is printed and the program exits 0 before any Qt object exists.
 * After that it builds the application, parses the options and runs the host. Bad options exit 2
 * with a hint, and any exception thrown by the host becomes one stderr line and exit 1.
 */
#include "ErpHost.h"
#include "HostOptions.h"

#include <QApplication>
#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    // The help is printed before the application starts, so it needs no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (HostOptions::asksForHelp(arguments)) {
        std::fputs(HostOptions::helpText().toUtf8().constData(), stdout);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("erp-host"));

    HostOptions options;
    QString error;
    if (!options.parse(QApplication::arguments(), error)) {
        std::fprintf(stderr, "erp-host: %s\n%s", error.toUtf8().constData(),
                     "Try 'erp-host --help'.\n");
        return 2;
    }
    try {
        // The host runs to completion inside this expression. The temporary is destroyed before
        // main returns 0.
        ErpHost(options).run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erp-host: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "erp-host: unexpected failure\n");
        return 1;
    }
    return 0;
}
