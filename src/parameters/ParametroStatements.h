#pragma once

#include <QString>
#include <QStringList>

// The statements of the production-parameter row (KAVRO_PCP.PARAMETROS), one
// row per company, in the ERP's Oracle dialect. Each accessor gives the
// statement as the lines the list window and its update object take.
class ParametroStatements {
public:
    // The 148 columns the module writes, in the order of the insert.
    static const QStringList& colunas();
    // Columns a change leaves as stored: the key, the company and the two
    // processing reversal types that only the insert writes.
    static const QStringList& colunasSomenteInsert();

    // Every company's row with the descriptions of its codes. The company is an
    // inner join; every other code is an outer join, so a code that matches
    // nothing lists with an empty description. The outer select lets the title
    // sort and the filter append their clauses after the closing parenthesis.
    static const QStringList& lista();
    static const QStringList& insere();
    static const QStringList& altera();
    static const QStringList& exclui();

    // Sequence of ID_PARAMETROS, read through ProximoSequencial.
    static QString sequencia();
};
