#pragma once

#include "ListasSatelite.h"
#include "framework/TF_DetailGrid5.h"
#include "parameters/ParametroValidacao.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <functional>
#include <map>

class QLabel;
class QTabWidget;
class FalhaValidacao;

namespace db {
class Dataset;
class Query;
} // namespace db
namespace ui {
class DBEdit;
class DataGrid;
class DataControl;
} // namespace ui

class AbaDetalhe;
class AbaEstoque;
class AbaProducao;
class AbaEtiquetas;
class AbaEstacoesTrabalho;
class AbaEntradaProducao;
class AbaPesagemQuarteio;
class AbaPesagemGeral;
class AbaPallet;
class AbaConferenciaCarcaca;
class AbaPermissoes;
class AbaRendimento;

// The tabbed editor of one company's production-parameter row. It edits the
// list window's own dataset in place; the lists that hang off the company
// (workstations, label numbers, permissions...) belong to the tabs, which
// write their rows at once. The window runs the steps its tabs register at
// fixed points (show, "&Novo"), posts the tabs' pending list rows before it
// saves, closes or starts a new row, and routes the exit checks of the
// tabs' controls.
class TF_ParametroDetalhe : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    // `parametros` is the list window's dataset; every data-bound control of
    // the tabs is bound to it.
    explicit TF_ParametroDetalhe(db::Dataset& parametros, QWidget* owner = nullptr);
    ~TF_ParametroDetalhe() override;

    db::Dataset& parametros() const { return *m_parametros; }
    // CODIGO_EMPRESA of the current row (0 when empty).
    double codigoEmpresa() const;
    // True while the row is being inserted / changed.
    bool inserindo() const;
    bool alterando() const;

    // Adds a tab after the others and binds its data-bound controls to the
    // parameter row; the editor's own tabs come in through here.
    void incluiAba(AbaDetalhe* aba);

    // --- what the tabs register ---------------------------------------------
    // The show sequence, in the order its steps run: each tab hooks its own
    // steps in at their place here, so the whole order reads in one list.
    enum class PassoShow {
        RecarregaEstacoes,         // "Estações de Trabalho": the workstation list
        CarregaNumerosEtiqueta,    // "Etiquetas": the numbering list
        MostraEstoque,             // the editor: "Estoque" current, its focus rule
        RegraUltimasPesagens,      // "Conferência Carcaça"
        HabilitaPH,                // "Entrada Produção"
        ReleTextosSql,             // the editor: the SQL texts as stored
        AplicaTravaEstoque,        // "Estoque"
        HabilitaSomenteNovo,       // "Estoque"
        PrimeiraPaginaMovimentos,  // "Estoque": the first page of "Tipos de Movimento"
        RegraQuebraFrio,           // "Entrada Produção"
        RegraProdutoVencido,       // "Estoque"
        RegraConfiguracaoQuarteio, // "Pesagem Quarteio"
        MostraComportamentoPallet, // "Pallet"
        RecarregaUsuariosPallet,   // "Pallet"
        RegraControleParadas,      // "Produção"
        RegraImpressaoQuarteio,    // "Pesagem Quarteio"
        RecarregaPermissoes,       // "Permissões"
        CarregaRetornoProducao,    // "Entrada Produção": the returned products
    };
    // The steps of "&Novo" after the base new row and the show sequence, in
    // the order they run.
    enum class PassoNovo {
        DestravaEstoque,
        FocoProducao,
        RegraProdutoVencido,
    };
    // Steps at the same place run in the order they were registered.
    void aoMostrar(PassoShow passo, std::function<void()> passoShow);
    void aoNovo(PassoNovo passo, std::function<void()> passoNovo);
    // The exit check of a control: false abandons the exit (the control keeps
    // the focus and the step that caused the exit goes no further).
    void registraSaida(QWidget* controle, std::function<bool()> verificacao);
    using LinhaCompleta = ListasSatelite::LinhaCompleta;

    // A list edited in `grade` of a tab. Its pending row is posted before the
    // parameter row is saved, before the window closes and before "&Novo"; a
    // new row that is not `completa` is discarded instead, there and wherever
    // else it would be posted, and never written. The list obeys the editor's
    // permissions, and no row of it goes into edit for a user who could not
    // write it.
    void registraLista(db::Dataset& lista, ui::DataGrid* grade, LinhaCompleta completa);
    // Posts the pending row of a registered list, value still open in its
    // grid included. False when that row was a new one discarded as not
    // complete.
    bool postaLista(db::Dataset& lista) { return m_listas.posta(lista); }
    // Called by an exit check that refuses a value it has reported and lets
    // stay (it passes at the next exit): closing then checks it again and
    // asks the save question instead of giving the value up.
    void valorMantido() { m_valorMantido = true; }
    // Posts the pending row of every registered list. A failing post throws:
    // the step that asked for it goes no further and the editor stays open.
    void postaListas() { m_listas.postaTodas(); }

    // The pallet tab's choice, settled into the row by the save checks.
    ComportamentoPallet comportamentoPallet() const;

    // Brings forward the tabs named by their captions (outer first, each
    // next one looked for inside the page brought forward before) and puts
    // the cursor into the control bound to `campo` when it can take it, as a
    // refused save asks.
    void trazParaFrente(const QStringList& abas, const QString& campo);
    // The data-bound control of `campo` inside the tabs, or nullptr.
    QWidget* controleDoCampo(const QString& campo) const;

    QWidget* Panel_Empresa = nullptr;
    QLabel* Label_Empresa = nullptr;
    ui::DBEdit* DBEdit_Empresa = nullptr;
    QTabWidget* PageControl1 = nullptr;
    // The stored row, read again when the editor opens on a changed row.
    db::Query* Q_Parametros = nullptr;

    AbaEstoque* TS_Estoque = nullptr;
    AbaProducao* TS_Producao = nullptr;
    AbaEtiquetas* TS_Etiquetas = nullptr;
    AbaEstacoesTrabalho* TS_EstacoesTrabalho = nullptr;
    AbaEntradaProducao* TS_EntradaProducao = nullptr;
    AbaPesagemQuarteio* TS_PesagemQuarteio = nullptr;
    AbaPesagemGeral* TS_PesagemGeral = nullptr;
    AbaPallet* TS_Pallet = nullptr;
    AbaConferenciaCarcaca* TS_ConferenciaCarcaca = nullptr;
    AbaPermissoes* TS_Permissoes = nullptr;
    AbaRendimento* TS_Rendimento = nullptr;
    // The company's change history; Alt+H.
    QToolButton* B_Historico = nullptr;

protected:
    void FormShow() override;
    void B_NovoClick() override;
    void B_GravaClick() override;
    void B_SairClick() override;
    bool ControlExit(QWidget* control) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void B_HistoricoClick();
    // The row and its lists as stored, after a change was put back.
    void releRegistro();
    void criaAbas();
    void vincula(QWidget* area);
    void abaMudou(int indice);
    // The page just made current of an inner page control takes the cursor.
    void paginaMudou(QTabWidget* paginas);
    // Cursor into the first field of `pagina`; without one, into the tabs.
    void focaPrimeiroCampo(QTabWidget* paginas, QWidget* pagina);
    // A refused exit of a control, remembered with what the control showed:
    // leaving the window after it was reported gives that value up.
    void lembraRecusa(QWidget* controle);
    bool jaRecusado(QWidget* controle) const;
    void descarta(ui::DataControl& controle);
    void focoMudou(QWidget* agora);
    // Show step MostraEstoque: "Estoque" becomes the current tab and its focus rule runs.
    void mostraEstoque();
    // Show step ReleTextosSql: the barcode and bone-in SQL texts as stored.
    void releTextosSql();
    template <typename Passo>
    static void executa(const std::multimap<Passo, std::function<void()>>& passos);

    db::Dataset* m_parametros;
    std::multimap<PassoShow, std::function<void()>> m_passosShow;
    std::multimap<PassoNovo, std::function<void()>> m_passosNovo;
    QHash<QWidget*, std::function<bool()>> m_saidas;
    ListasSatelite m_listas;
    QList<AbaDetalhe*> m_abas;
    int m_abaAtual = -1;
    QPointer<QWidget> m_recusado;
    QString m_textoRecusado;
    bool m_valorMantido = false;
};
