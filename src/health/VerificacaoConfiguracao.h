#pragma once

#include "Achado.h"

#include <QList>
#include <QString>

namespace db {
class Query;
}

// Checks a company's production configuration as a whole, the rows the
// editor's save rules never see again once saved: movement types and layouts
// deleted or changed since, the devices of its workstations, the blocking job
// and the lists that hang off the company. Reads only; every value is bound.
class VerificacaoConfiguracao {
public:
    // `conexao`: the alias of the data layer's connection.
    explicit VerificacaoConfiguracao(QString conexao = QStringLiteral("Data_Base"));

    // The findings of one company, in the editor's tab order; a blocking job
    // no company uses is named under this company too.
    QList<Achado> verifica(qint64 empresa) const;
    // Every company with a parameter row or rows of its lists, by code, then
    // the blocking jobs no company uses (company 0).
    QList<Achado> verificaTodas() const;

private:
    QList<Achado> verificaEmpresa(qint64 empresa) const;
    void parametros(qint64 empresa, QList<Achado>& achados) const;
    void tiposMovimentacao(const db::Query& linha, qint64 empresa, QList<Achado>& achados) const;
    void layouts(const db::Query& linha, qint64 empresa, QList<Achado>& achados) const;
    void bloqueio(const db::Query& linha, qint64 empresa, QList<Achado>& achados) const;
    void estacoes(qint64 empresa, QList<Achado>& achados) const;
    void antenasOutraEmpresa(qint64 empresa, QList<Achado>& achados) const;
    void permissoes(qint64 empresa, QList<Achado>& achados) const;
    void listasSemParametro(qint64 empresa, QList<Achado>& achados) const;
    void jobsSemEmpresa(qint64 empresa, QList<Achado>& achados) const;

    QString m_conexao;
};
