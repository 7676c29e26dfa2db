#pragma once

#include <QDate>
#include <QString>

class QPainter;
class QPrinter;

namespace db {
class Dataset;
}

// The printed list of accounting inconsistencies on A4: on every page a
// header (title, company, period, column titles) and a footer (the ERP, the
// emission date, the page number); one band per row, as tall as its whole
// description needs. A band taller than a page goes on over the next pages.
class RelatorioInconsistencia {
public:
    // The company and period labels; "-" until the window fills them in.
    QString empresa = QStringLiteral("-");
    QString periodo = QStringLiteral("-");
    // The emission date of the footer; today's when not set.
    QDate emissao;

    static QString titulo();
    static QString rodapeErp();

    // Prints every row of rows, an open dataset with the columns of
    // KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO, onto the printer, set to A4
    // portrait; returns the number of pages. Throws when the printer cannot
    // be opened.
    int print(QPrinter& printer, db::Dataset& rows) const;
};
