/*
 * Builds the workstation tab: a read-only grid over a workstation query, with buttons that add or
 * change a workstation through the workstation editor, delete the current one, or copy a
 * workstation. The query is opened with the company code when the detail editor runs its
 * RecarregaEstacoes show step. After each add, change, deletion or copy that goes through, the
 * query is closed and reopened with the parameter it already has. Add and change then try to
 * return the cursor to the row that was current before, by bookmark. The button captions carry
 * keyboard accelerators only while the tab is entered.
 */
#include "AbaEstacoesTrabalho.h"

#include "TF_ParametroDetalhe.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "workstations/TF_Parametro_Balanca.h"
#include "workstations/TF_Parametro_Balanca_Copia.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>

AbaEstacoesTrabalho::AbaEstacoesTrabalho(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Estações de Trabalho"))
{
    setObjectName(QStringLiteral("TS_EstacoesTrabalho"));
    // The query is created first because the model is bound to it below; its Codigo_Empresa
    // parameter is set only later, in recarrega.
    Q_Parametro_Balanca = TF_Parametro_Balanca::criaLista(this);

    auto* layout = new QVBoxLayout(this);
    auto* botoes = new QHBoxLayout;
    // Each button gets its object name and is appended to the button row in call order; the
    // captions are set by legendas, not here.
    const auto botao = [&](const QString& nome) {
        auto* b = new QToolButton(this);
        b->setObjectName(nome);
        botoes->addWidget(b);
        return b;
    };
    b_adicionaEstacao = botao(QStringLiteral("b_adicionaEstacao"));
    b_alteraEstacao = botao(QStringLiteral("b_alteraEstacao"));
    b_excluiEstacao = botao(QStringLiteral("b_excluiEstacao"));
    b_copiaEstacao = botao(QStringLiteral("b_copiaEstacao"));
    botoes->addStretch(1);
    // The captions start without "&" accelerators; aoEntrar adds them and aoSair removes them
    // again, so they exist only while this tab is entered.
    legendas(false);

    grdEstacoes = new ui::DataGrid(this);
    grdEstacoes->setObjectName(QStringLiteral("grdEstacoes"));
    DS_Parametro_Balanca = new ui::DatasetModel(this);
    DS_Parametro_Balanca->setObjectName(QStringLiteral("DS_Parametro_Balanca"));
    DS_Parametro_Balanca->setDataset(Q_Parametro_Balanca);
    DS_Parametro_Balanca->setColumns(
        {{.field = QStringLiteral("ID_PARAMETRO_BALANCA"), .title = QStringLiteral("Código")},
         {.field = QStringLiteral("NOME_ALIAS"), .title = QStringLiteral("Estação Trabalho")},
         {.field = QStringLiteral("ESTACAO"), .title = QStringLiteral("Nome Computador")},
         {.field = QStringLiteral("BALANCA"), .title = QStringLiteral("Balança")},
         {.field = QStringLiteral("PORTA"), .title = QStringLiteral("Porta")},
         {.field = QStringLiteral("CARACTER_ESTAB"), .title = QStringLiteral("Estab.")},
         {.field = QStringLiteral("CARACTER_ZERADA"), .title = QStringLiteral("Zerada")}});
    grdEstacoes->setDatasetModel(DS_Parametro_Balanca);
    grdEstacoes->setReadOnly(true);
    grdEstacoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdEstacoes->verticalHeader()->setVisible(true);
    grdEstacoes->horizontalHeader()->setSectionsClickable(true);
    grdEstacoes->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    layout->addLayout(botoes);
    layout->addWidget(grdEstacoes, 1);

    // The workstation editor works on this tab's own query and reads the company code through the
    // lambda each time it calls it, so it sees the detail editor's company at that moment rather
    // than at construction.
    F_Parametro_Balanca = new TF_Parametro_Balanca(
        *Q_Parametro_Balanca, [&editor] { return editor.codigoEmpresa(); }, &editor);

    ui::ErrorRouter::connect(b_adicionaEstacao, &QToolButton::clicked, this,
                             [this] { abreEditor(true); });
    ui::ErrorRouter::connect(b_alteraEstacao, &QToolButton::clicked, this,
                             [this] { abreEditor(false); });
    ui::ErrorRouter::connect(b_excluiEstacao, &QToolButton::clicked, this, [this] { exclui(); });
    ui::ErrorRouter::connect(b_copiaEstacao, &QToolButton::clicked, this, [this] { copia(); });
    // A double-click counts as "modify" only while the modify button is enabled, so disabling that
    // button also blocks this route.
    ui::ErrorRouter::connect(grdEstacoes, &QAbstractItemView::doubleClicked, this, [this] {
        if (b_alteraEstacao->isEnabled())
            abreEditor(false);
    });
    ui::ErrorRouter::connect(
        grdEstacoes->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
            // The clicked section index is checked against the model's column list, so a section
            // with no column behind it is ignored instead of indexing out of range.
            const auto& colunas = DS_Parametro_Balanca->columns();
            if (coluna >= 0 && coluna < colunas.size())
                this->editor().CliqueTitulo(*Q_Parametro_Balanca, colunas.at(coluna).field);
        });

    editor.aoMostrar(TF_ParametroDetalhe::PassoShow::RecarregaEstacoes, [this] { recarrega(); });
}

// Sets the company code again before opening, unlike rele, which reopens with whatever parameter
// the query already holds.
void AbaEstacoesTrabalho::recarrega()
{
    Q_Parametro_Balanca->close();
    Q_Parametro_Balanca->paramByName(QStringLiteral("Codigo_Empresa"))
        .setInteger(qint64(editor().codigoEmpresa()));
    Q_Parametro_Balanca->open();
}

void AbaEstacoesTrabalho::rele()
{
    Q_Parametro_Balanca->close();
    Q_Parametro_Balanca->open();
}

// The bookmark is taken before the editor runs, and volta reopens the query and returns to that
// row if the bookmark is still valid. Changing with no current row returns at once without
// rereading. If the editor throws, volta is still tried, any error from it is dropped, and the
// original exception is rethrown.
void AbaEstacoesTrabalho::abreEditor(bool novo)
{
    // False when the query is closed or has no rows; then no bookmark is taken, and after an add
    // the cursor stays wherever reopening leaves it.
    const bool temLinha = Q_Parametro_Balanca->isActive() && !Q_Parametro_Balanca->isEmpty();
    const db::Bookmark marca = temLinha ? Q_Parametro_Balanca->bookmark() : db::Bookmark();
    const auto volta = [&] {
        rele();
        if (temLinha && Q_Parametro_Balanca->bookmarkValid(marca))
            Q_Parametro_Balanca->gotoBookmark(marca);
    };
    try {
        if (novo)
            F_Parametro_Balanca->NovoRegistro(*Q_Parametro_Balanca);
        else if (temLinha)
            F_Parametro_Balanca->AlteraRegistro(*Q_Parametro_Balanca);
        else
            return;
    } catch (...) {
        try {
            volta();
        } catch (...) {
            // The first error is the one the user must see.
        }
        throw;
    }
    volta();
}

void AbaEstacoesTrabalho::exclui()
{
    // With no current workstation there is nothing to delete, so the editor is not called at all.
    if (!Q_Parametro_Balanca->isActive() || Q_Parametro_Balanca->isEmpty())
        return;
    // Answered No, nothing changes: the list is not read again and the same
    // workstation stays current.
    if (F_Parametro_Balanca->ExcluiRegistro(*Q_Parametro_Balanca, true))
        rele();
}

void AbaEstacoesTrabalho::copia()
{
    // The source is the current row's id, or a null QVariant when the list is closed or empty;
    // Copiar gets it either way, and the list is reread only when Copiar returns true.
    const QVariant origem = Q_Parametro_Balanca->isActive() && !Q_Parametro_Balanca->isEmpty()
                                ? Q_Parametro_Balanca->value(QStringLiteral("ID_PARAMETRO_BALANCA"))
                                : QVariant();
    if (TF_Parametro_Balanca_Copia::Copiar(origem, &editor()))
        rele();
}

void AbaEstacoesTrabalho::focaAoMostrar()
{
    // Focus is moved only when the grid can take it and is visible inside the window.
    if (grdEstacoes->isEnabled() && grdEstacoes->isVisibleTo(window()))
        grdEstacoes->setFocus();
}

void AbaEstacoesTrabalho::legendas(bool comAtalhos)
{
    const QString e = comAtalhos ? QStringLiteral("&") : QString();
    b_adicionaEstacao->setText(e + QStringLiteral("Adiciona"));
    b_alteraEstacao->setText(e + QStringLiteral("Modifica"));
    b_excluiEstacao->setText(e + QStringLiteral("Exclui"));
    b_copiaEstacao->setText(e + QStringLiteral("Copiar"));
}

void AbaEstacoesTrabalho::aoEntrar()
{
    legendas(true);
}

void AbaEstacoesTrabalho::aoSair()
{
    legendas(false);
}
