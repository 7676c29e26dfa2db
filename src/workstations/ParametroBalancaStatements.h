#pragma once

#include <QString>
#include <QStringList>

// The statements of a workstation row (KAVRO_PCP.PARAMETRO_BALANCA), in the
// ERP's Oracle dialect, as the workstation list and its update object take
// them.
class ParametroBalancaStatements {
public:
    // Columns a change writes: identification and the five visible tabs.
    static const QStringList& colunasAlteradas();
    // Columns only the insert writes: the key, the company, the antenna
    // reference and the single-scale settings.
    static const QStringList& colunasSomenteInsert();
    // Read and written back by nobody.
    static QString colunaSomenteLeitura()
    {
        return QStringLiteral("CASAS_DECIMAIS_ARREDONDA_PESO");
    }

    // The company's workstations (parameter CODIGO_EMPRESA) with the scale
    // model and antenna columns; the outer select lets the title sort append
    // its clause.
    static const QStringList& lista();
    static const QStringList& insere();
    static const QStringList& altera();
    static const QStringList& exclui();

    // The choices of "Utiliza Estação Desossa": code and caption.
    static const QStringList& desossa();

    static QString sequencia() { return QStringLiteral("KAVRO_PCP.SQ_PARAMETRO_BALANCA"); }
};
