/*
 * Builds the "Entrada Produção" tab. It has parameter-row fields for production limits, a pH
 * declassification range, the Quebra de Frio Desossa movement types and several tick boxes. Below
 * them is a grid of products for the Retorno Matéria-Prima process, kept in a query of its own.
 * The constructor lays out the fields, then the list, and registers three show steps with the
 * editor: enabling the pH range, applying the Quebra de Frio rule and reloading the list. List
 * rows are written through an UpdateSql as each is posted or deleted, separately from the
 * parameter row.
 */
#include "AbaEntradaProducao.h"

#include "CampoCodigo.h"
#include "DetalheStatements.h"
#include "PesquisaDetalhe.h"
#include "TF_ParametroDetalhe.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/GridStyleSheet.h"
#include "platform/ui/Prompt.h"
#include "session/SharedDb.h"
#include "session/TDataModule_Library.h"

#include <QAbstractItemDelegate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Empties a column of the row, putting it into edit first when needed.
void limpa(db::Dataset& linha, const QString& coluna)
{
    // A column that is already null is left alone, so the row is not put into edit for nothing.
    // Example: a null PH_MINIMO does nothing, while 7.2 in a browsing row starts edit and clears
    // it.
    db::Field* campo = linha.fieldByName(coluna);
    if (campo->isNull())
        return;
    if (!linha.isEditing())
        linha.edit();
    campo->clear();
}

} // namespace

AbaEntradaProducao::AbaEntradaProducao(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Entrada Produção"))
{
    setObjectName(QStringLiteral("TS_EntradaProducao"));
    // The layout is owned by this widget. criaCampos and criaListaRetorno reach it through
    // layout() and cast it to QVBoxLayout, so it must exist before they run.
    new QVBoxLayout(this);
    criaCampos(this);
    criaListaRetorno(this);

    // At show, the pH edits only follow the stored check box value; unlike a click, nothing is
    // emptied.
    editor.aoMostrar(TF_ParametroDetalhe::PassoShow::HabilitaPH, [this] { habilitaPH(); });
    editor.aoMostrar(TF_ParametroDetalhe::PassoShow::RegraQuebraFrio,
                     [this] { regraQuebraFrio(); });
    // Each show reapplies the editor's read-only presentation to the grid model, then reloads the
    // list for the current parameter row.
    editor.aoMostrar(TF_ParametroDetalhe::PassoShow::CarregaRetornoProducao, [this] {
        modeloRetorno->setReadOnly(this->editor().readOnlyPresentation());
        carregaRetorno();
    });
    // The list query and its grid are registered with the editor, together with a rule built over
    // SEQUENCIAL_PRODUTO.
    editor.registraLista(*Q_ProdutosRetornoMP, cxGridProdutosRetornoMP,
                         ListasSatelite::preenchidos({QStringLiteral("SEQUENCIAL_PRODUTO")}));
}

// Builds a code field with a search and a description for a movement type of one OPERACAO value
// ("E" or "S" here). The search and the check both look only at KAVRO_MAT.TIPO_MOVIMENTACAO rows
// with that operation. The search uses the contains operator, and a code that fails the check
// shows the given message.
CampoCodigo* AbaEntradaProducao::campoAjuste(QWidget* pai, const QString& campo,
                                             const QString& descricao, const QString& operacao,
                                             const QString& mensagem)
{
    CampoCodigo::Definicao d;
    d.campo = campo;
    d.campoDescricao = descricao;
    d.sqlPesquisa = DetalheStatements::pesquisaTiposOperacao(operacao);
    d.operador = OperadorPesquisa::Contendo;
    d.verificacao = VerificacaoCodigo::Exige;
    d.tabela = QStringLiteral("KAVRO_MAT.TIPO_MOVIMENTACAO");
    d.colunaDescricao = QStringLiteral("DESCRICAO");
    d.colunaChave = QStringLiteral("CODIGO_TIPO_MOVIMENTACAO");
    d.filtro = QStringLiteral("OPERACAO = '") + operacao + QStringLiteral("'");
    d.mensagem = mensagem;
    d.limpaDescricaoVazio = true;
    d.limpaDescricao = true;
    return new CampoCodigo(editor(), pai, d);
}

void AbaEntradaProducao::criaCampos(QWidget* pai)
{
    auto* grade = new QGridLayout;
    static_cast<QVBoxLayout*>(pai->layout())->addLayout(grade);
    // linha is the next free grid row; each group advances it after placing its last widget.
    int linha = 0;
    // FormBuilder::edit takes the bound field first and the object name last.
    const auto edit = [&](const char* nome, const char* campo) {
        auto* e = ui::FormBuilder(pai).edit(QString::fromLatin1(campo), QString(),
                                            QString::fromLatin1(nome));
        return e;
    };
    const auto rotulo = [&](const QString& texto) { return new QLabel(texto, pai); };

    DBEdit_DiasLimiteProducao = edit("DBEdit_DiasLimiteProducao", "DIAS_LIMITE_PRODUCAO");
    grade->addWidget(rotulo(QStringLiteral("Dias Limite de Produção")), linha, 0);
    grade->addWidget(DBEdit_DiasLimiteProducao, linha++, 1);
    DBEdit_LimitePesoMinimo = edit("DBEdit_LimitePesoMinimo", "LIMITE_PESO_MINIMO");
    grade->addWidget(rotulo(QStringLiteral("Limite Peso Mínimo")), linha, 0);
    grade->addWidget(DBEdit_LimitePesoMinimo, linha, 1);
    // The percent labels sit in column 2 beside the two weight limits.
    grade->addWidget(rotulo(QStringLiteral("%")), linha++, 2);
    DBEdit_LimitePesoMaximo = edit("DBEdit_LimitePesoMaximo", "LIMITE_PESO_MAXIMO");
    grade->addWidget(rotulo(QStringLiteral("Limite Peso Máximo")), linha, 0);
    grade->addWidget(DBEdit_LimitePesoMaximo, linha, 1);
    grade->addWidget(rotulo(QStringLiteral("%")), linha++, 2);
    DBEdit_PecasMaximaGancheira = edit("DBEdit_PecasMaximaGancheira", "PECAS_MAXIMA_GANCHEIRA");
    grade->addWidget(rotulo(QStringLiteral("Limite de Peças por Gancheira")), linha, 0);
    grade->addWidget(DBEdit_PecasMaximaGancheira, linha++, 1);

    // The check box and the two range edits share one row spanning four columns, reading as "box
    // PH_MINIMO a PH_MAXIMO".
    DBCheckBox_DesclassificaPH = ui::FormBuilder(pai).checkBox(
        QStringLiteral("DESCLASSIFICA_CARCARCA_PH"),
        QStringLiteral("Desclassifica automaticamente as carcaças se o PH estiver no intervalo de"),
        QStringLiteral("DBCheckBox_DesclassificaPH"));
    DBEdit_PHMinimo = edit("DBEdit_PHMinimo", "PH_MINIMO");
    DBEdit_PHMaximo = edit("DBEdit_PHMaximo", "PH_MAXIMO");
    auto* ph = new QHBoxLayout;
    ph->addWidget(DBCheckBox_DesclassificaPH);
    ph->addWidget(DBEdit_PHMinimo);
    ph->addWidget(rotulo(QStringLiteral("a")));
    ph->addWidget(DBEdit_PHMaximo);
    ph->addStretch(1);
    grade->addLayout(ph, linha++, 0, 1, 4);
    // A click runs phClicado, which may empty the range; the show step uses habilitaPH instead.
    ui::ErrorRouter::connect(DBCheckBox_DesclassificaPH, &QCheckBox::clicked, this,
                             [this] { phClicado(); });

    auto* desossa = new QGroupBox(QStringLiteral("Ajuste Quebra de Frio Desossa"), pai);
    desossa->setObjectName(QStringLiteral("GroupBox_QuebraFrioDesossa"));
    auto* ajuste = new QGridLayout(desossa);
    // The movement type fields are enabled only while this box holds 1; clicking it reapplies
    // regraQuebraFrio.
    DBCheckBox_QuebraFrioDesossa =
        ui::FormBuilder(desossa).checkBox(QStringLiteral("UTILIZA_QUEBRA_FRIO_DESOSSA"),
                                          QStringLiteral("Utiliza Controle de Quebra de Frio"),
                                          QStringLiteral("DBCheckBox_QuebraFrioDesossa"));
    ajuste->addWidget(DBCheckBox_QuebraFrioDesossa, 0, 0, 1, 4);
    ajusteEntrada = campoAjuste(
        desossa, QStringLiteral("TP_MOV_DESOSSA_AJUSTE_ENTRADA"),
        QStringLiteral("DESC_AJUSTE_DESOSSA_ENTRADA"), QStringLiteral("E"),
        QStringLiteral(
            "Tipo de Movimentação não Cadastrado no Sistema ou não Informada como Entrada!"));
    ajusteSaida = campoAjuste(
        desossa, QStringLiteral("TP_MOV_DESOSSA_AJUSTE_SAIDA"),
        QStringLiteral("DESC_AJUSTE_DESOSSA_SAIDA"), QStringLiteral("S"),
        QStringLiteral(
            "Tipo de Movimentação não Cadastrado no Sistema ou não Informada como Saída!"));
    int l = 1;
    // Both movement type fields get the same row layout: a label buddied to the code edit, then
    // the code, the search button and the description. Column 3 takes the spare width.
    for (const auto& [titulo, campo] :
         {std::pair{QStringLiteral("Tipo de Movimento Entrada"), ajusteEntrada},
          std::pair{QStringLiteral("Tipo de Movimento Saída"), ajusteSaida}}) {
        auto* r = new QLabel(titulo, desossa);
        r->setBuddy(campo->codigo());
        ajuste->addWidget(r, l, 0);
        ajuste->addWidget(campo->codigo(), l, 1);
        ajuste->addWidget(campo->botao(), l, 2);
        ajuste->addWidget(campo->descricao(), l++, 3);
    }
    ajuste->setColumnStretch(3, 1);
    grade->addWidget(desossa, linha++, 0, 1, 4);
    ui::ErrorRouter::connect(DBCheckBox_QuebraFrioDesossa, &QCheckBox::clicked, this,
                             [this] { regraQuebraFrio(); });

    // Plain tick boxes are built from this table, one full grid row each, in the order listed.
    // Titles are decoded as UTF-8 for their accents, while field and object names are Latin-1.
    const struct {
        const char* nome;
        const char* titulo;
        const char* campo;
    } marcas[] = {
        {"DBCheckBox_DataAbateMercado",
         "Valida Data de Abate de acordo com exigências do Mercado Destino (OP´s de Exportação)",
         "DATA_ABATE_MERCADO_DESTINO"},
        {"DBCheckBox_ReclassificaDesossa", "Permite Reclassificar Produtos na Entrada da Desossa",
         "RECLAS_PRODUTOS_ENTR_DESOSSA"},
        {"DBCheckBox_LocalizaMateriaPrima",
         "Localizar Matéria-Prima e Ordem de Produção ao Ler a Etiqueta",
         "LOCALIZA_MATERIA_PRIMA_DESOSSA"},
        {"DBCheckBox_EtiquetaAlmoxarifado",
         "Permitir ler Etiquetas Exclusivamente do Almoxarifado da Linha de Produção",
         "APENAS_ETIQ_ALMOX_PROD_DESOSSA"},
    };
    for (const auto& marca : marcas) {
        auto* caixa = ui::FormBuilder(pai).checkBox(QString::fromLatin1(marca.campo),
                                                    QString::fromUtf8(marca.titulo),
                                                    QString::fromLatin1(marca.nome));
        grade->addWidget(caixa, linha++, 0, 1, 4);
    }
    grade->setColumnStretch(3, 1);
}

void AbaEntradaProducao::criaListaRetorno(QWidget* pai)
{
    GroupBox_RetornoMP = new QGroupBox(
        QStringLiteral("Produtos Habilitados no Processo Retorno Matéria-Prima"), pai);
    GroupBox_RetornoMP->setObjectName(QStringLiteral("GroupBox_RetornoMP"));
    static_cast<QVBoxLayout*>(pai->layout())->addWidget(GroupBox_RetornoMP, 1);
    auto* layout = new QHBoxLayout(GroupBox_RetornoMP);

    // Q_TipoPeca supplies the ID/Descricao pairs shown by the Tipo Peça Retorno lookup column;
    // carregaRetorno reopens it on every load.
    Q_TipoPeca = new db::Query(this);
    Q_TipoPeca->setObjectName(QStringLiteral("Q_TipoPeca"));
    Q_TipoPeca->setDatabaseName(QStringLiteral("Data_Base"));
    Q_TipoPeca->setSql(DetalheStatements::tiposPeca());

    Q_ProdutosRetornoMP = new db::Query(this);
    Q_ProdutosRetornoMP->setObjectName(QStringLiteral("Q_ProdutosRetornoMP"));
    Q_ProdutosRetornoMP->setDatabaseName(QStringLiteral("Data_Base"));
    Q_ProdutosRetornoMP->setSql(DetalheStatements::produtosRetorno());
    // The key field identifies which row the modify and delete statements act on.
    Q_ProdutosRetornoMP->setKeyFields(QStringLiteral("ID_PARAMETROS_PRODUTO_RETORNO"));
    Upd_ProdutosRetornoMP = new db::UpdateSql(this);
    Upd_ProdutosRetornoMP->setObjectName(QStringLiteral("Upd_ProdutosRetornoMP"));
    Upd_ProdutosRetornoMP->setSql(db::UpdateKind::Insert,
                                  DetalheStatements::produtosRetornoInsere());
    Upd_ProdutosRetornoMP->setSql(db::UpdateKind::Modify,
                                  DetalheStatements::produtosRetornoAltera());
    Upd_ProdutosRetornoMP->setSql(db::UpdateKind::Delete,
                                  DetalheStatements::produtosRetornoExclui());
    // Rows are written as they are posted or deleted, outside the row's save.
    Q_ProdutosRetornoMP->setUpdateObject(Upd_ProdutosRetornoMP);
    // A new list row starts with the per-piece label flag at 0 rather than null, so the check box
    // column shows it unticked.
    Q_ProdutosRetornoMP->afterInsert.add([](db::Dataset& lista) {
        lista.fieldByName(QStringLiteral("RETORNO_MP_ETIQUETA_POR_PECA"))->setValue(0);
    });

    using Coluna = ui::DatasetModel::Column;
    const auto oculta = [](const QString& campo) {
        return Coluna{.field = campo, .title = {}, .visible = false};
    };
    // The three id columns are hidden. Code and product are read-only copies filled by
    // adicionaProduto, which leaves only the piece type and the per-piece label flag editable in
    // the grid.
    Coluna codigo{QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("Código")};
    codigo.readOnly = true;
    Coluna produto{QStringLiteral("DESCRICAO_PRODUTO"), QStringLiteral("Produto")};
    produto.readOnly = true;
    Coluna tipo{QStringLiteral("TIPO_PECA_RETORNO"), QStringLiteral("Tipo Peça Retorno")};
    tipo.kind = ui::DatasetModel::CellKind::LookUp;
    tipo.lookup = ui::LookupSource(Q_TipoPeca, QStringLiteral("ID"), QStringLiteral("Descricao"));
    Coluna etiqueta{QStringLiteral("RETORNO_MP_ETIQUETA_POR_PECA"),
                    QStringLiteral("Gerar uma Etiqueta por Peça")};
    etiqueta.kind = ui::DatasetModel::CellKind::CheckBox;
    // A tick writes the row at once, as closing the piece type editor does below.
    etiqueta.postOnToggle = true;
    modeloRetorno = new ui::DatasetModel(this);
    modeloRetorno->setDataset(Q_ProdutosRetornoMP);
    modeloRetorno->setColumns({oculta(QStringLiteral("ID_PARAMETROS_PRODUTO_RETORNO")),
                               oculta(QStringLiteral("ID_PARAMETROS")),
                               oculta(QStringLiteral("SEQUENCIAL_PRODUTO")), codigo, produto, tipo,
                               etiqueta});
    cxGridProdutosRetornoMP = new ui::DataGrid(GroupBox_RetornoMP);
    cxGridProdutosRetornoMP->setObjectName(QStringLiteral("cxGridProdutosRetornoMP"));
    cxGridProdutosRetornoMP->setDatasetModel(modeloRetorno);
    cxGridProdutosRetornoMP->setReadOnly(false);
    cxGridProdutosRetornoMP->setSelectionBehavior(QAbstractItemView::SelectItems);
    cxGridProdutosRetornoMP->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The shared grid style is applied only when the library data module and its default style
    // repository exist.
    if (DataModule_Library && DataModule_Library->Main_StyleRepository_Default)
        DataModule_Library->Main_StyleRepository_Default->apply(cxGridProdutosRetornoMP);
    // A piece type chosen in the cell is written as soon as the cell closes.
    ui::ErrorRouter::connect(cxGridProdutosRetornoMP->itemDelegate(),
                             &QAbstractItemDelegate::closeEditor, this, [this] {
                                 // A post runs only when the list is in edit, so closing an editor
                                 // with nothing pending writes nothing.
                                 if (Q_ProdutosRetornoMP->isEditing())
                                     Q_ProdutosRetornoMP->post();
                             });
    layout->addWidget(cxGridProdutosRetornoMP, 1);

    auto* botoes = new QVBoxLayout;
    layout->addLayout(botoes);
    B_AdicionaProduto = new QToolButton(GroupBox_RetornoMP);
    B_AdicionaProduto->setObjectName(QStringLiteral("B_AdicionaProduto"));
    B_AdicionaProduto->setText(QStringLiteral("+"));
    B_AdicionaProduto->setToolTip(QStringLiteral("Adiciona Produto"));
    B_RemoveProduto = new QToolButton(GroupBox_RetornoMP);
    B_RemoveProduto->setObjectName(QStringLiteral("B_RemoveProduto"));
    B_RemoveProduto->setText(QStringLiteral("-"));
    B_RemoveProduto->setToolTip(QStringLiteral("Remove Produto"));
    botoes->addWidget(B_AdicionaProduto);
    botoes->addWidget(B_RemoveProduto);
    botoes->addStretch(1);
    ui::ErrorRouter::connect(B_AdicionaProduto, &QToolButton::clicked, this,
                             [this] { adicionaProduto(); });
    ui::ErrorRouter::connect(B_RemoveProduto, &QToolButton::clicked, this,
                             [this] { removeProduto(); });
}

// Focus goes to the first field only when it can take it: enabled and visible within the editor.
void AbaEntradaProducao::focaAoMostrar()
{
    if (DBEdit_DiasLimiteProducao->isEnabled() && DBEdit_DiasLimiteProducao->isVisibleTo(&editor()))
        DBEdit_DiasLimiteProducao->setFocus();
}

// At show only the state of the fields follows the check box; nothing is emptied.
void AbaEntradaProducao::habilitaPH()
{
    const db::Field* ph = parametros().fieldByName(QStringLiteral("DESCLASSIFICA_CARCARCA_PH"));
    // Null or 0 disables the range; any other value enables it, not just 1.
    const bool habilita = !ph->isNull() && ph->asFloat() != 0;
    DBEdit_PHMinimo->setEnabled(habilita);
    DBEdit_PHMaximo->setEnabled(habilita);
}

void AbaEntradaProducao::phClicado()
{
    const bool marcado = DBCheckBox_DesclassificaPH->isChecked();
    // Unticking empties both pH limits, putting the row into edit if needed. Ticking keeps them
    // and only enables the edits.
    if (!marcado) {
        limpa(parametros(), QStringLiteral("PH_MINIMO"));
        limpa(parametros(), QStringLiteral("PH_MAXIMO"));
    }
    DBEdit_PHMinimo->setEnabled(marcado);
    DBEdit_PHMaximo->setEnabled(marcado);
}

void AbaEntradaProducao::regraQuebraFrio()
{
    const db::Field* usa = parametros().fieldByName(QStringLiteral("UTILIZA_QUEBRA_FRIO_DESOSSA"));
    // Only exactly 1 enables the movement type fields, so null, 0 or 2 disable them.
    const bool marcado = !usa->isNull() && usa->asFloat() == 1;
    ajusteEntrada->setHabilitado(marcado);
    ajusteSaida->setHabilitado(marcado);
    // The codes and descriptions are cleared only while the row is being edited. At show, a
    // browsing row is therefore never changed, and only the enabled state follows the stored
    // value.
    if (marcado || !parametros().isEditing())
        return;
    for (const QString& coluna : {QStringLiteral("DESC_AJUSTE_DESOSSA_ENTRADA"),
                                  QStringLiteral("DESC_AJUSTE_DESOSSA_SAIDA"),
                                  QStringLiteral("TP_MOV_DESOSSA_AJUSTE_SAIDA"),
                                  QStringLiteral("TP_MOV_DESOSSA_AJUSTE_ENTRADA")})
        limpa(parametros(), coluna);
}

void AbaEntradaProducao::carregaRetorno()
{
    // The piece types are reopened first, so the lookup column has current values when the list
    // opens.
    Q_TipoPeca->close();
    Q_TipoPeca->open();
    Q_ProdutosRetornoMP->close();
    const db::Field* id = parametros().fieldByName(QStringLiteral("ID_PARAMETROS"));
    db::Param& parametro = Q_ProdutosRetornoMP->paramByName(QStringLiteral("id_parametros"));
    // A parameter row without an id binds a typed Float null instead of a value.
    if (id->isNull())
        parametro.setValue(QVariant(), db::FieldType::Float);
    else
        parametro.setFloat(id->asFloat());
    Q_ProdutosRetornoMP->open();
}

void AbaEntradaProducao::adicionaProduto()
{
    // The same parameter id goes into the search and into the new row, so both refer to the
    // current parameter row.
    const QVariant idParametros = parametros().value(QStringLiteral("ID_PARAMETROS"));
    const QStringList sql = DetalheStatements::pesquisaProdutoRetorno(idParametros);
    const QVariant escolhido = PesquisaDetalhe::abre(
        editor(), sql, 1, 3, OperadorPesquisa::Iniciado, QStringLiteral("Código"));
    // A null result means the search chose nothing, and no row is added.
    if (escolhido.isNull())
        return;

    db::Dataset& lista = *Q_ProdutosRetornoMP;
    lista.append();
    // Any failure while filling the new row cancels the append and rethrows, so no partial row is
    // left behind or posted.
    try {
        // The row's key comes from the sequence before anything else is filled.
        lista.fieldByName(QStringLiteral("ID_PARAMETROS_PRODUTO_RETORNO"))
            ->setValue(
                ProximoSequencial(QStringLiteral("kavro_pcp.sq_parametros_produto_retorno")));
        lista.fieldByName(QStringLiteral("ID_PARAMETROS"))->setValue(idParametros);
        lista.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO"))->setValue(escolhido);
        db::TempQuery produto;
        produto->setSql(DetalheStatements::produtoRetornoEscolhido());
        produto->paramByName(QStringLiteral("sequencial_produto")).setFloat(escolhido.toDouble());
        produto->open();
        lista.fieldByName(QStringLiteral("CODIGO_PRODUTO"))
            ->setValue(produto->value(QStringLiteral("CODIGO_PRODUTO")));
        lista.fieldByName(QStringLiteral("DESCRICAO_PRODUTO"))
            ->setValue(produto->value(QStringLiteral("DESCRICAO")));
        const db::Field* tipoPeca = produto->fieldByName(QStringLiteral("TIPO_PECA"));
        const double tipo = tipoPeca->isNull() ? 0 : tipoPeca->asFloat();
        // The product's TIPO_PECA becomes the piece type; a null or 0 falls back to 1.
        lista.fieldByName(QStringLiteral("TIPO_PECA_RETORNO"))->setValue(tipo != 0 ? tipo : 1.0);
    } catch (...) {
        lista.cancel();
        throw;
    }
    // The post writes the row through the update object at once.
    lista.post();
}

void AbaEntradaProducao::removeProduto()
{
    db::Dataset& lista = *Q_ProdutosRetornoMP;
    // A closed or empty list has no current row to remove, so nothing happens.
    if (!lista.isActive() || lista.isEmpty())
        return;
    if (!ui::Prompt::confirm(QStringLiteral("Deseja excluir o registro?")))
        return;
    // The current row is deleted, and the update object's delete statement writes that right away.
    lista.remove();
}
