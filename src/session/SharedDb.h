#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Dataset;
}

// Small database questions every window asks, each through one short-lived
// query on the shared connection "Data_Base". Table, column, condition and
// sequence names come from the calling code, never from the user; every value
// that varies is bound.

// Server date and time as a day count (day 0 = 30/12/1899).
double DataHoraServidor();
// Next value of a sequence; any failure becomes "Sequence <name> não existe!".
double ProximoSequencial(const QString& sequence);
// Company name in upper case; "<Todas>" for a code <= 0 (no query is run).
QString NomeEmpresa(double empresa);
// Current company of the database session (integer; null gives 0).
QVariant EmpresaAtual();
// First column of the first row found, or a null variant.
QVariant BuscaValor(const QString& tabela, const QString& campo, const QString& campoChave,
                    const QString& condicao, const QVariant& valor);
// The statement lines BuscaValor runs.
QStringList BuscaValorSql(const QString& tabela, const QString& campo, const QString& campoChave,
                          const QString& condicao);
// A column of the ERP's configuration row, or a null variant.
QVariant ValorConfiguracao(const QString& campo);
// Active flag of a label layout; 0 when it does not exist.
double LayoutAtivo(double idLayout);
// True when the current row of an open dataset holds changes.
bool RegistroAlterado(const db::Dataset* dataset);
// Every occurrence of `antigo` replaced by `novo`; an empty `antigo` changes nothing.
QString SubstituiTexto(const QString& texto, const QString& antigo, const QString& novo);
