#pragma once

#include <QString>
#include <QStringList>

// The statements of the change history (KAVRO_PCP.HISTORICO_ALTERACAO and its
// columns), every value bound. Table and column names come only from the
// fixed list below, never from a history row.
class HistoricoStatements {
public:
    // The tables whose changes are recorded, with the key ID_REGISTRO holds
    // and how the history window names them.
    struct Tabela {
        QString nome;
        QString chave;
        QString descricao;
    };
    static const QList<Tabela>& tabelas();
    // The entry of `nome`, or nullptr when it is not a recorded table.
    static const Tabela* tabela(const QString& nome);

    // The quick filters of the history window; an empty one is left out.
    struct Filtro {
        bool dataInicial = false; // :DATA_INICIAL, the day from 00:00
        bool dataFinal = false;   // :DATA_FINAL, the day after the last one
        bool usuario = false;     // :USUARIO_ERP and :USUARIO_BANCO, LIKE patterns
        bool tabela = false;      // :TABELA
        bool coluna = false;      // :COLUNA
    };
    // A company's changes (:CODIGO_EMPRESA) and the products' shared ones,
    // newest first. The outer select takes the filter builder's conditions.
    static QStringList lista(const Filtro& filtro);
    static QStringList lista();
    // The columns of one change (:ID_HISTORICO_ALTERACAO).
    static const QStringList& colunas();
    // One change (:ID_HISTORICO_ALTERACAO).
    static const QStringList& alteracao();
    // The changes of a row after one (:TABELA, :ID_REGISTRO,
    // :ID_HISTORICO_ALTERACAO), newest first.
    static const QStringList& posteriores();

    // A recorded table's field list, no row: "SELECT * ... WHERE 1 = 0".
    static QString camposDaTabela(const Tabela& tabela);
    // The row of a recorded table by its key (:ID_REGISTRO).
    static QString registro(const Tabela& tabela);
};
