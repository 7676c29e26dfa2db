#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// Command line of erp-host.
class HostOptions {
public:
    // Parses the application's arguments. Returns false and fills `error`
    // when they are wrong; `helpRequested` is set for --help.
    bool parse(const QCoreApplication& app, QString& error);
    static QString helpText();

    bool helpRequested = false;
    bool defaultDatabase = true;
    QString database;
    int language = 1;
    double company = 1;
    QString user = QStringLiteral("KAVRO");
    bool modal = true;
    bool verbose = false;
    QString screenshot;
};
