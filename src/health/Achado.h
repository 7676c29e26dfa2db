#pragma once

#include <QString>
#include <QStringList>

// One fault of a company's configuration found by VerificacaoConfiguracao:
// what is wrong, in the planner's words, and where the editor fixes it.
struct Achado {
    enum class Tipo {
        TipoMovimentacaoInexistente, // a movement type no longer registered
        TipoMovimentacaoOperacao,    // a movement type of the wrong operation
        LayoutInexistente,
        LayoutInativo,
        PortaRepetida,     // two devices of one workstation on one port
        EstacaoSemBalanca, // neither a scale nor the serial-less flag
        ImpressoraSemPorta,
        AntenaOutraEmpresa, // an antenna also used by another company's workstation
        HorarioSemJob,      // blocking on, but its job is gone
        JobSemEmpresa,      // a blocking job no company uses
        JobQuebrado,
        JobComFalhas,
        JobAtrasado,       // its next run is in the past
        ListaSemParametro, // rows of a company that has no parameter row
        PermissaoSemLogin,
    };

    Tipo tipo = Tipo::TipoMovimentacaoInexistente;
    qint64 empresa = 0; // 0: no company (a job no company uses)
    QString texto;
    // The editor's tabs, outer first; a workstation finding goes on with the
    // workstation editor's tab.
    QStringList abas;
    // The column whose control takes the cursor (of the row `tabela` names).
    QString campo;
    // The table of the row at fault and its key; empty for the parameter row.
    QString tabela;
    qint64 registro = 0;
    // The workstation, when the finding is one of its (key and shown name).
    qint64 idEstacao = 0;
    QString estacao;

    // "Estoque > Recepção", the tabs as the window lists them.
    QString abasTexto() const { return abas.join(QStringLiteral(" > ")); }
    // One line: the tabs, the field and the workstation.
    QString onde() const;
    bool operator==(const Achado&) const = default;
};
