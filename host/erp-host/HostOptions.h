#pragma once

#include <QString>
#include <QStringList>

// Command line of erp-host.
class HostOptions {
public:
    // Whether the arguments ask for the help text. Needs no application
    // object, so the help is printed without a display.
    static bool asksForHelp(const QStringList& arguments);

    // Parses the arguments (the program name first, the window system's own
    // already taken out). Returns false and fills `error` when they are wrong.
    bool parse(const QStringList& arguments, QString& error);
    static QString helpText();

    bool defaultDatabase = true;
    QString database;
    int language = 1;
    double company = 1;
    QString user = QStringLiteral("KAVRO");
    bool modal = true;
    bool verbose = false;
    bool timing = false;
    QString screenshot;
};
