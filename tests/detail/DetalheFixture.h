#pragma once

#include "ErpTestDatabase.h"
#include "TraceFile.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class TF_Parametro;
class TF_ParametroDetalhe;
class QWidget;

// The demo ERP database, the session of company 3 and the parameter list
// window shown over it, from which the detail editor is opened as a planner
// opens it. Errors that reach the error window are collected in `erros`.
class DetalheFixture {
public:
    enum class Rastreio { Nao, Sim };

    // With Rastreio::Sim every statement the windows run is traced (trace()).
    // The database is in memory unless a file is named (made when missing).
    explicit DetalheFixture(int empresaSessao = 3, Rastreio rastreio = Rastreio::Nao,
                            const QString& arquivo = QString());
    ~DetalheFixture();

    ErpTestDatabase& db() { return *m_db; }
    TF_Parametro& lista() { return *m_lista; }
    // Only with Rastreio::Sim.
    const TraceFile& trace() const { return *m_trace; }

    void setPermissoes(int noInsert, int noUpdate, int noDelete);

    // Makes the list's row of that company the current one; false when absent.
    bool posiciona(int empresa);
    // Opens the editor as "&Altera" does on the row of `empresa` and runs
    // `acao` while it is shown modally; the editor is closed afterwards when
    // `acao` left it open (answer the close question with a ui::PromptScript).
    void altera(int empresa, const std::function<void(TF_ParametroDetalhe&)>& acao);
    // Likewise for "&Novo": the editor holds a new row with its defaults.
    void novo(const std::function<void(TF_ParametroDetalhe&)>& acao);

    // Makes `janela` the application's active window (focus changes and
    // shortcuts reach the active window only).
    static bool ativa(QWidget* janela);

    // A column of the stored parameter row of a company.
    QVariant gravado(int empresa, const QString& coluna) const;

    QStringList erros;

private:
    void abre(QObject* botao, const std::function<void(TF_ParametroDetalhe&)>& acao);

    std::unique_ptr<TraceFile> m_trace;
    std::unique_ptr<ErpTestDatabase> m_db;
    std::unique_ptr<TF_Parametro> m_lista;
};

// Acts on the next modal window other than `atual` once its modal loop runs
// (a dialog opened from inside the detail editor), then closes it if `acao`
// left it open. Make it before the click that opens the dialog.
class ProximoModal : public QObject {
public:
    ProximoModal(QWidget* atual, std::function<void(QWidget*)> acao);

    int vistos = 0;

private:
    QPointer<QWidget> m_atual;
    std::function<void(QWidget*)> m_acao;
    QTimer m_timer;
};
