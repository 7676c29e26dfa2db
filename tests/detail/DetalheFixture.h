#pragma once

#include "ErpTestDatabase.h"

#include <QStringList>
#include <functional>
#include <memory>

class TF_Parametro;
class TF_ParametroDetalhe;

// The demo ERP database, the session of company 3 and the parameter list
// window shown over it, from which the detail editor is opened as a planner
// opens it. Errors that reach the error window are collected in `erros`.
class DetalheFixture {
public:
    explicit DetalheFixture(int empresaSessao = 3);
    ~DetalheFixture();

    ErpTestDatabase& db() { return *m_db; }
    TF_Parametro& lista() { return *m_lista; }

    void setPermissoes(int noInsert, int noUpdate, int noDelete);

    // Makes the list's row of that company the current one; false when absent.
    bool posiciona(int empresa);
    // Opens the editor as "&Altera" does on the row of `empresa` and runs
    // `acao` while it is shown modally; the editor is closed afterwards when
    // `acao` left it open (answer the close question with a ui::PromptScript).
    void altera(int empresa, const std::function<void(TF_ParametroDetalhe&)>& acao);
    // Likewise for "&Novo": the editor holds a new row with its defaults.
    void novo(const std::function<void(TF_ParametroDetalhe&)>& acao);

    QStringList erros;

private:
    void abre(QObject* botao, const std::function<void(TF_ParametroDetalhe&)>& acao);

    std::unique_ptr<ErpTestDatabase> m_db;
    std::unique_ptr<TF_Parametro> m_lista;
};
