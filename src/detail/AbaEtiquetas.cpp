/*
 * Builds the "Etiquetas" tab of the parameter editor: a table of code fields that choose label
 * layouts and a default barcode, further data-bound edits and check boxes, and a list of label
 * numbering rows for the row's company. The edits and check boxes work on the editor's parameter
 * row, reached through parametros(), while the numbering list runs its own query and statements,
 * is registered with the editor and is reopened each time the editor is shown. The constructor
 * must give the group box a vertical layout before the cria* helpers run, because each one casts
 * that layout to QVBoxLayout. Entering the tab gives the list buttons their accelerators and
 * matches the multiple-label limit check box to the stored quantity, and leaving takes the
 * accelerators away. The event filter turns a click or Space on the print-company cell into a
 * toggle that is posted at once, and lets typing into an empty list create its first row.
 */
#include "AbaEtiquetas.h"

#include "CampoCodigo.h"
#include "DetalheStatements.h"
#include "TF_ParametroDetalhe.h"
#include "TF_ParametroDetalheHintRastreabilidade.h"
#include "TF_ParametroSQL.h"
#include "TF_ParametroSQLEtiquetaTendal.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/Prompt.h"
#include "session/SharedDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// The table in which every layout code field looks up its description, keyed by ID_LAYOUT_EXP.
const QString tabelaLayout = QStringLiteral("kavro_ven.layout_exp");

} // namespace

AbaEtiquetas::AbaEtiquetas(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Etiquetas"))
{
    setObjectName(QStringLiteral("TS_Etiquetas"));
    auto* layout = new QVBoxLayout(this);
    GroupBox_Impressao = new QGroupBox(QStringLiteral("Impressão de Etiquetas"), this);
    GroupBox_Impressao->setObjectName(QStringLiteral("GroupBox_Impressao"));
    layout->addWidget(GroupBox_Impressao, 1);
    // The layout is made here only so that the three helpers below can cast pai->layout() to
    // QVBoxLayout. Without it that cast would be made on a null pointer. The order of the three
    // calls sets the order from top to bottom: code fields, other fields, numbering list.
    new QVBoxLayout(GroupBox_Impressao);
    criaCamposCodigo(GroupBox_Impressao);
    criaOutrosCampos(GroupBox_Impressao);
    criaListaNumeros(GroupBox_Impressao);

    // At the CarregaNumerosEtiqueta step of each showing, the grid's read-only state follows the
    // editor's presentation, and the list is reopened for the company the editor holds then.
    editor.aoMostrar(TF_ParametroDetalhe::PassoShow::CarregaNumerosEtiqueta, [this] {
        modeloEtiqueta->setReadOnly(this->editor().readOnlyPresentation());
        carregaNumeros();
    });
    // A numbering row is a row once any of its values was given.
    editor.registraLista(*qryParametroEtiqueta, DBGrid_NumeroEtiqueta,
                         ListasSatelite::algumPreenchido({QStringLiteral("EMPRESA"),
                                                          QStringLiteral("FORMATO_NUMERO_CAIXA"),
                                                          QStringLiteral("IMPRIME_EMPRESA"),
                                                          QStringLiteral("NUMERO_ETIQUETA")}));
}

void AbaEtiquetas::criaCamposCodigo(QWidget* pai)
{
    auto* grade = new QGridLayout;
    static_cast<QVBoxLayout*>(pai->layout())->addLayout(grade);
    // Each search is built when it opens, for the row's company then.
    const auto lb = [this] { return DetalheStatements::layoutsAtivos(editor().codigoEmpresa()); };
    // Unlike lb, this search lists every layout of the company, not only the active ones. Only the
    // smaller-cut field uses it.
    const auto lc = [this] { return DetalheStatements::layouts(editor().codigoEmpresa()); };
    const auto ld = [this] {
        return DetalheStatements::layoutsAtivosPrePesagem(editor().codigoEmpresa());
    };
    // The definition shared by every layout field: a contains-search, looked up in tabelaLayout by
    // ID_LAYOUT_EXP and described from DESCRICAO. Only the column, the description field, the
    // search and the check differ from field to field.
    const auto layoutDef = [&](const QString& campo, const QString& descricao,
                               std::function<QStringList()> pesquisa,
                               VerificacaoCodigo verificacao) {
        CampoCodigo::Definicao d;
        d.campo = campo;
        d.campoDescricao = descricao;
        d.montaPesquisa = std::move(pesquisa);
        d.operador = OperadorPesquisa::Contendo;
        d.verificacao = verificacao;
        d.tabela = tabelaLayout;
        d.colunaDescricao = QStringLiteral("DESCRICAO");
        d.colunaChave = QStringLiteral("ID_LAYOUT_EXP");
        return d;
    };
    // Returns a search factory bound to a prefix. The product-identification field passes an empty
    // QString and the four pallet fields pass a single blank, so the two groups reach
    // layoutsAtivosLA with different prefixes.
    const auto la = [this](const QString& prefixo) {
        return [this, prefixo] {
            return DetalheStatements::layoutsAtivosLA(editor().codigoEmpresa(), prefixo);
        };
    };
    const QString blank = QStringLiteral(" ");

    struct Linha {
        QString titulo;
        CampoCodigo::Definicao definicao;
    };
    QList<Linha> linhas;
    linhas.append({QStringLiteral("Layout Identificação Produto"),
                   layoutDef(QStringLiteral("ID_LAYOUT_EXP"), QStringLiteral("DESCRICAO_LAYOUT"),
                             la(QString()), VerificacaoCodigo::Layout)});
    linhas.append({QStringLiteral("Layout Pallet"),
                   layoutDef(QStringLiteral("LAYOUT_PALLET"), QStringLiteral("DESCRICAO_PALLET"),
                             la(blank), VerificacaoCodigo::Layout)});
    linhas.append(
        {QStringLiteral("Layout Pallet Misto"),
         layoutDef(QStringLiteral("LAYOUT_PALLET_EAN"), QStringLiteral("DESCRICAO_PALLET_MISTO"),
                   la(blank), VerificacaoCodigo::Layout)});
    linhas.append({QStringLiteral("Layout Pallet Homogêneo"),
                   layoutDef(QStringLiteral("LAYOUT_PALLET_HOMOGENEO"),
                             QStringLiteral("DESCRICAO_PALLET_HOMOGENEO"), la(blank),
                             VerificacaoCodigo::Layout)});
    linhas.append(
        {QStringLiteral("Layout Pallet com Peso"),
         layoutDef(QStringLiteral("LAYOUT_PALLET_PESO"), QStringLiteral("DESCRICAO_PALLET_PESO"),
                   la(blank), VerificacaoCodigo::Layout)});
    {
        // The barcode field is the only one that uses a fixed SQL search and its own table and key
        // instead of the layout table.
        CampoCodigo::Definicao d;
        d.campo = QStringLiteral("CODIGO_BARRAS_PADRAO");
        d.campoDescricao = QStringLiteral("DECRICAO_CODIGO_BARRA");
        d.sqlPesquisa = DetalheStatements::pesquisaCodigoBarras();
        d.operador = OperadorPesquisa::Contendo;
        d.verificacao = VerificacaoCodigo::Descreve;
        d.tabela = QStringLiteral("KAVRO_PCP.parametro_codigo_barras");
        d.colunaDescricao = QStringLiteral("DESCRICAO");
        d.colunaChave = QStringLiteral("id_parametro_codigo_barras");
        linhas.append({QStringLiteral("Código de Barras Padrão"), d});
    }
    CampoCodigo::Definicao porcionado =
        layoutDef(QStringLiteral("LAYOUT_PORCIONADO"), QStringLiteral("DESC_LAYOUT_PORCIONADO"), lb,
                  VerificacaoCodigo::DescreveOuLimpa);
    // Only the porcionado, porcionado-final and gancheira fields set verificaInativo.
    porcionado.verificaInativo = true;
    linhas.append({QStringLiteral("Layout Porcionado Individual"), porcionado});
    CampoCodigo::Definicao porcionadoFinal = layoutDef(
        QStringLiteral("ID_LAYOUT_PORCIONADO_FINAL"),
        QStringLiteral("DESC_LAYOUT_PORCIONADO_FINAL"), lb, VerificacaoCodigo::LayoutExigido);
    porcionadoFinal.verificaInativo = true;
    linhas.append({QStringLiteral("Layout Porcionado Final"), porcionadoFinal});
    CampoCodigo::Definicao gancheira =
        layoutDef(QStringLiteral("LAYOUT_GANCHEIRA"), QStringLiteral("DESC_LAYOUT_GANCHEIRA"), lb,
                  VerificacaoCodigo::LayoutExigido);
    gancheira.verificaInativo = true;
    linhas.append({QStringLiteral("Layout Gancheira"), gancheira});
    linhas.append(
        {QStringLiteral("Layout Corte Menor"),
         layoutDef(QStringLiteral("LAYOUT_CORTE_MENOR"), QStringLiteral("DESC_LAYOUT_CORTE_MENOR"),
                   lc, VerificacaoCodigo::LayoutExigido)});
    CampoCodigo::Definicao prePesagem = layoutDef(QStringLiteral("ID_LAYOUT_ETQ_PRE_PESAGEM"),
                                                  QStringLiteral("DESCRICAO_ETP_PRE_PESAGEM"), ld,
                                                  VerificacaoCodigo::LayoutExigido);
    // The pre-weighing field narrows its lookup with a filter instead of setting verificaInativo.
    prePesagem.filtro = QStringLiteral("ATIVO = 1");
    linhas.append({QStringLiteral("Layout Pré-Pesagem"), prePesagem});

    // Row i places the title, the code edit, the search button and the description in columns 0 to
    // 3. The title's buddy is the code edit, so the title's mnemonic focuses the code.
    // camposCodigo keeps the eleven fields in table order, and focaAoMostrar relies on the first
    // of them.
    for (int i = 0; i < linhas.size(); ++i) {
        auto* campo = new CampoCodigo(editor(), pai, linhas.at(i).definicao);
        camposCodigo.append(campo);
        auto* titulo = new QLabel(linhas.at(i).titulo, pai);
        titulo->setBuddy(campo->codigo());
        grade->addWidget(titulo, i, 0);
        grade->addWidget(campo->codigo(), i, 1);
        grade->addWidget(campo->botao(), i, 2);
        grade->addWidget(campo->descricao(), i, 3);
    }
    // Only the description column takes the extra width.
    grade->setColumnStretch(3, 1);
}

void AbaEtiquetas::criaOutrosCampos(QWidget* pai)
{
    auto* grade = new QGridLayout;
    static_cast<QVBoxLayout*>(pai->layout())->addLayout(grade);
    // Counts grid rows. Every call that fills a row post-increments it, so later additions keep
    // their place below.
    int linha = 0;

    DBEdit_PesoMedioPallet = ui::FormBuilder(pai).edit(
        QStringLiteral("PESO_MEDIO_PALLET"), QString(), QStringLiteral("DBEdit_PesoMedioPallet"));
    grade->addWidget(new QLabel(QStringLiteral("Peso Médio dos Pallets"), pai), linha, 0);
    grade->addWidget(DBEdit_PesoMedioPallet, linha++, 1);

    DBEdit_Mascara = ui::FormBuilder(pai).edit(QStringLiteral("MASCARA_CODIGO_RASTREABILIDADE"),
                                               QString(), QStringLiteral("DBEdit_Mascara"));
    // The tooltip is the example line and the mask example, followed by the explanation lines,
    // joined with CRLF.
    DBEdit_Mascara->setToolTip((QStringList{QStringLiteral("Exemplo de Máscara."),
                                            QStringLiteral("ssss/dd/mm/aa-XX-Y-Z")} +
                                TF_ParametroDetalheHintRastreabilidade::explicacao)
                                   .join(QStringLiteral("\r\n")));
    B_HintRastreabilidade = new QPushButton(QStringLiteral("?"), pai);
    B_HintRastreabilidade->setObjectName(QStringLiteral("B_HintRastreabilidade"));
    B_HintRastreabilidade->setAutoDefault(false);
    grade->addWidget(new QLabel(QStringLiteral("Máscara Código Rastreabilidade"), pai), linha, 0);
    grade->addWidget(DBEdit_Mascara, linha, 1);
    grade->addWidget(B_HintRastreabilidade, linha++, 2);
    ui::ErrorRouter::connect(B_HintRastreabilidade, &QPushButton::clicked, this,
                             [this] { mostraAjudaMascara(); });

    // Each entry holds an object name, a title and a column. The three entries whose column starts
    // with IMPRESSAO_AUTOMATICA go side by side into the automatic-printing box. The other four
    // each take a full grid row spanning three columns, in table order. Titles are read as UTF-8
    // because they carry accents.
    const struct {
        const char* nome;
        const char* titulo;
        const char* campo;
    } marcas[] = {
        {"DBCheckBox_AtualizaTara", "Atualiza tara no Cadastro de Embalagens",
         "ATUALIZA_TARA_EMBALAGEM"},
        {"DBCheckBox_LayoutReprocesso", "Informar Layout Reprocesso", "INFORMAR_LAYOUT_REPROCESSO"},
        {"DBCheckBox_ImpressaoProducao", "Produção", "IMPRESSAO_AUTOMATICA_PRODUCAO"},
        {"DBCheckBox_ImpressaoMiudos", "Miúdos", "IMPRESSAO_AUTOMATICA_MIUDOS"},
        {"DBCheckBox_ImpressaoTendal", "Tendal", "IMPRESSAO_AUTOMATICA_TENDAL"},
        {"DBCheckBox_EtiquetaMontagemPallet", "Imprime Etiqueta na Montagem de Pallet",
         "IMP_ETIQUETA_MONTAGEM_PALLET"},
        {"DBCheckBox_MotivoEstorno", "Informar Motivo para Estornar Etiquetas",
         "UTILIZA_MOTIVO_ESTORNO"},
    };
    auto* automatica = new QGroupBox(QStringLiteral("Impressão Automática"), pai);
    automatica->setObjectName(QStringLiteral("GroupBox_ImpressaoAutomatica"));
    auto* automaticaLayout = new QHBoxLayout(automatica);
    for (const auto& marca : marcas) {
        const QString campo = QString::fromLatin1(marca.campo);
        const bool automaticaMarca = campo.startsWith(QLatin1String("IMPRESSAO_AUTOMATICA"));
        auto* caixa =
            ui::FormBuilder(automaticaMarca ? automatica : pai)
                .checkBox(campo, QString::fromUtf8(marca.titulo), QString::fromLatin1(marca.nome));
        if (automaticaMarca)
            automaticaLayout->addWidget(caixa);
        else
            grade->addWidget(caixa, linha++, 0, 1, 3);
    }
    // The box is added only after the loop, so it sits below all four single check boxes.
    grade->addWidget(automatica, linha++, 0, 1, 3);

    // This check box is not bound to data. Its state comes from QUANTIDADE_MAX_ETIQ_MULTIPLA in
    // sincronizaLimite, and its clicks go to limiteMudou.
    CB_LimitarEtiquetasMultiplas =
        new QCheckBox(QStringLiteral("Limitar Quantidade Etiquetas Múltiplas"), pai);
    CB_LimitarEtiquetasMultiplas->setObjectName(QStringLiteral("CB_LimitarEtiquetasMultiplas"));
    DBEdit_QuantidadeMaxEtiqMultipla =
        ui::FormBuilder(pai).edit(QStringLiteral("QUANTIDADE_MAX_ETIQ_MULTIPLA"), QString(),
                                  QStringLiteral("DBEdit_QuantidadeMaxEtiqMultipla"));
    grade->addWidget(CB_LimitarEtiquetasMultiplas, linha, 0);
    grade->addWidget(DBEdit_QuantidadeMaxEtiqMultipla, linha++, 1);
    ui::ErrorRouter::connect(CB_LimitarEtiquetasMultiplas, &QCheckBox::clicked, this,
                             [this](bool marcado) { limiteMudou(marcado); });

    B_SQLCodigoBarras = new QPushButton(QStringLiteral("S&QL Código Barras"), pai);
    B_SQLCodigoBarras->setObjectName(QStringLiteral("B_SQLCodigoBarras"));
    B_SQLEtiquetaTendal = new QPushButton(QStringLiteral("S&QL Etiqueta Tendal"), pai);
    B_SQLEtiquetaTendal->setObjectName(QStringLiteral("B_SQLEtiquetaTendal"));
    B_SQLCodigoBarras->setAutoDefault(false);
    B_SQLEtiquetaTendal->setAutoDefault(false);
    grade->addWidget(B_SQLCodigoBarras, linha, 0);
    grade->addWidget(B_SQLEtiquetaTendal, linha++, 1);
    // Both buttons share editaSql; the flag chooses both the column and the dialog.
    ui::ErrorRouter::connect(B_SQLCodigoBarras, &QPushButton::clicked, this,
                             [this] { editaSql(false); });
    ui::ErrorRouter::connect(B_SQLEtiquetaTendal, &QPushButton::clicked, this,
                             [this] { editaSql(true); });
}

void AbaEtiquetas::criaListaNumeros(QWidget* pai)
{
    GroupBox_NumeroEtiqueta = new QGroupBox(QStringLiteral(" Parâmetro Número Etiquetas "), pai);
    GroupBox_NumeroEtiqueta->setObjectName(QStringLiteral("GroupBox_NumeroEtiqueta"));
    static_cast<QVBoxLayout*>(pai->layout())->addWidget(GroupBox_NumeroEtiqueta, 1);
    auto* layout = new QHBoxLayout(GroupBox_NumeroEtiqueta);

    // The numbering list runs on the "Data_Base" connection, keyed by
    // ID_PARAMETRO_NUMERO_ETIQUETA, and the UpdateSql object supplies its insert, change and
    // delete statements.
    qryParametroEtiqueta = new db::Query(this);
    qryParametroEtiqueta->setObjectName(QStringLiteral("qryParametroEtiqueta"));
    qryParametroEtiqueta->setDatabaseName(QStringLiteral("Data_Base"));
    qryParametroEtiqueta->setSql(DetalheStatements::numeracaoEtiquetas());
    qryParametroEtiqueta->setKeyFields(QStringLiteral("ID_PARAMETRO_NUMERO_ETIQUETA"));
    UPD_ParametroEtiqueta = new db::UpdateSql(this);
    UPD_ParametroEtiqueta->setObjectName(QStringLiteral("UPD_ParametroEtiqueta"));
    UPD_ParametroEtiqueta->setSql(db::UpdateKind::Insert,
                                  DetalheStatements::numeracaoEtiquetasInsere());
    UPD_ParametroEtiqueta->setSql(db::UpdateKind::Modify,
                                  DetalheStatements::numeracaoEtiquetasAltera());
    UPD_ParametroEtiqueta->setSql(db::UpdateKind::Delete,
                                  DetalheStatements::numeracaoEtiquetasExclui());
    // Rows are written as they are posted or deleted, outside the row's save.
    qryParametroEtiqueta->setUpdateObject(UPD_ParametroEtiqueta);
    // A new row takes its key from the sequence and the editor's current company before any value
    // is typed into it.
    qryParametroEtiqueta->afterInsert.add([this](db::Dataset& lista) {
        lista.fieldByName(QStringLiteral("ID_PARAMETRO_NUMERO_ETIQUETA"))
            ->setValue(ProximoSequencial(QStringLiteral("kavro_pcp.sq_parametro_numero_etiqueta")));
        lista.fieldByName(QStringLiteral("CODIGO_EMPRESA"))->setValue(editor().codigoEmpresa());
    });

    // A value still open in a cell belongs to the row that is posted.
    qryParametroEtiqueta->beforePost.add(
        [this](db::Dataset&) { DBGrid_NumeroEtiqueta->finishEditing(); });

    using Coluna = ui::DatasetModel::Column;
    modeloEtiqueta = new ui::DatasetModel(this);
    modeloEtiqueta->setDataset(qryParametroEtiqueta);
    // The key and the company are hidden columns 0 and 1, so the visible columns start at model
    // column 2. That is why focaGrade and eventFilter treat 2 as the first column a user works in.
    Coluna chave{
        .field = QStringLiteral("ID_PARAMETRO_NUMERO_ETIQUETA"), .title = {}, .visible = false};
    Coluna empresaLinha{.field = QStringLiteral("CODIGO_EMPRESA"), .title = {}, .visible = false};
    modeloEtiqueta->setColumns(
        {chave, empresaLinha, Coluna{QStringLiteral("EMPRESA"), QStringLiteral("Empresa")},
         Coluna{QStringLiteral("FORMATO_NUMERO_CAIXA"), QStringLiteral("Formato Nº Caixa")},
         Coluna{QStringLiteral("IMPRIME_EMPRESA"), QStringLiteral("Imprime Empresa")},
         Coluna{QStringLiteral("NUMERO_ETIQUETA"), QStringLiteral("Nº Etiqueta")}});
    DBGrid_NumeroEtiqueta = new ui::DataGrid(GroupBox_NumeroEtiqueta);
    DBGrid_NumeroEtiqueta->setObjectName(QStringLiteral("DBGrid_NumeroEtiqueta"));
    DBGrid_NumeroEtiqueta->setDatasetModel(modeloEtiqueta);
    DBGrid_NumeroEtiqueta->setReadOnly(false);
    DBGrid_NumeroEtiqueta->setSelectionBehavior(QAbstractItemView::SelectItems);
    // A double click is "Modifica"; typing opens the cell.
    DBGrid_NumeroEtiqueta->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed);
    // Paints only the colunaImprimeEmpresa cells that hold a value, and leaves null or empty cells
    // alone. The box is centred with a side of at most 16 px and is checked only for the value 1;
    // 0 or 2, for example, draw it unchecked. The cell is filled with the base brush first.
    DBGrid_NumeroEtiqueta->setCellPainter([](QPainter& pintor, const QStyleOptionViewItem& opcao,
                                             const QModelIndex& indice) {
        if (indice.column() != colunaImprimeEmpresa)
            return;
        const QVariant valor = indice.data(Qt::EditRole);
        if (valor.isNull() || !valor.isValid() || valor.toString().isEmpty())
            return;
        QStyleOptionButton caixa;
        const int lado = std::min(opcao.rect.height(), 16);
        caixa.rect = QRect(opcao.rect.left() + (opcao.rect.width() - lado) / 2,
                           opcao.rect.top() + (opcao.rect.height() - lado) / 2, lado, lado);
        caixa.state =
            QStyle::State_Enabled | (valor.toDouble() == 1 ? QStyle::State_On : QStyle::State_Off);
        pintor.fillRect(opcao.rect, opcao.palette.base());
        const QWidget* widget = opcao.widget;
        (widget ? widget->style() : QApplication::style())
            ->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caixa, &pintor, widget);
    });
    // The filter goes on the grid, for keys, and on its viewport, for mouse releases; eventFilter
    // tells the two apart by target.
    DBGrid_NumeroEtiqueta->installEventFilter(this);
    DBGrid_NumeroEtiqueta->viewport()->installEventFilter(this);
    // A double click is "Modifica", and acts only while that button does.
    ui::ErrorRouter::connect(DBGrid_NumeroEtiqueta, &QAbstractItemView::doubleClicked, this,
                             [this] {
                                 if (B_Modifica->isEnabled())
                                     modifica();
                             });
    // Several rows in sight, however full the tab.
    DBGrid_NumeroEtiqueta->setMinimumHeight(
        DBGrid_NumeroEtiqueta->horizontalHeader()->sizeHint().height() +
        5 * DBGrid_NumeroEtiqueta->verticalHeader()->defaultSectionSize() +
        2 * DBGrid_NumeroEtiqueta->frameWidth());
    layout->addWidget(DBGrid_NumeroEtiqueta, 1);

    auto* botoes = new QVBoxLayout;
    layout->addLayout(botoes);
    // Makes a text-only tool button in the group box and stacks it in the column. The stretch
    // added after the three buttons keeps them at the top.
    const auto botao = [&](const char* nome, const QString& texto) {
        auto* b = new QToolButton(GroupBox_NumeroEtiqueta);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(texto);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        botoes->addWidget(b);
        return b;
    };
    B_Adiciona = botao("B_Adiciona", QStringLiteral("Adiciona"));
    B_Modifica = botao("B_Modifica", QStringLiteral("Modifica"));
    B_Exclui = botao("B_Exclui", QStringLiteral("Exclui"));
    botoes->addStretch(1);
    ui::ErrorRouter::connect(B_Adiciona, &QToolButton::clicked, this, [this] { adiciona(); });
    ui::ErrorRouter::connect(B_Modifica, &QToolButton::clicked, this, [this] { modifica(); });
    ui::ErrorRouter::connect(B_Exclui, &QToolButton::clicked, this, [this] { exclui(); });
}

void AbaEtiquetas::carregaNumeros()
{
    // Closing first means open runs the query again with the current company, even when the list
    // is already open. The company is passed as a float parameter.
    qryParametroEtiqueta->close();
    qryParametroEtiqueta->paramByName(QStringLiteral("codigo_empresa"))
        .setFloat(editor().codigoEmpresa());
    qryParametroEtiqueta->open();
}

void AbaEtiquetas::focaAoMostrar()
{
    // The constructor always adds eleven code fields, so first() exists. Focus moves there only if
    // the field is enabled and visible within the editor.
    QWidget* campo = camposCodigo.first()->codigo();
    if (campo->isEnabled() && campo->isVisibleTo(&editor()))
        campo->setFocus();
}

void AbaEtiquetas::aoEntrar()
{
    // The & markers are present only between aoEntrar and aoSair, so Alt+A, Alt+M and Alt+E reach
    // these buttons only while the tab is entered.
    B_Adiciona->setText(QStringLiteral("&Adiciona"));
    B_Modifica->setText(QStringLiteral("&Modifica"));
    B_Exclui->setText(QStringLiteral("&Exclui"));
    ui::ErrorRouter::run([this] { sincronizaLimite(); });
}

void AbaEtiquetas::aoSair()
{
    B_Adiciona->setText(QStringLiteral("Adiciona"));
    B_Modifica->setText(QStringLiteral("Modifica"));
    B_Exclui->setText(QStringLiteral("Exclui"));
}

void AbaEtiquetas::sincronizaLimite()
{
    // With no active parameter row, the check box and the edit keep their state.
    if (!parametros().isActive())
        return;
    const db::Field* quantidade =
        parametros().fieldByName(QStringLiteral("QUANTIDADE_MAX_ETIQ_MULTIPLA"));
    // Example: a stored 5 checks the box and makes the edit writable, while 0 or null unchecks it.
    // With null, limiteMudou then goes on to store 0, which can put the row into editing just by
    // entering the tab.
    const bool limita = !quantidade->isNull() && quantidade->asFloat() != 0;
    CB_LimitarEtiquetasMultiplas->setChecked(limita);
    limiteMudou(limita);
}

void AbaEtiquetas::limiteMudou(bool marcado)
{
    // The quantity can be typed only while the box is checked.
    DBEdit_QuantidadeMaxEtiqMultipla->setDataReadOnly(!marcado);
    if (marcado || !parametros().isActive())
        return;
    db::Field* quantidade =
        parametros().fieldByName(QStringLiteral("QUANTIDADE_MAX_ETIQ_MULTIPLA"));
    // No limit is stored as 0, also where none was stored yet (null).
    if (!quantidade->isNull() && quantidade->asFloat() == 0)
        return;
    // A user who may not change the row is left no change he cannot save.
    if (editor().readOnlyPresentation())
        return;
    // Example: unchecking with 12 stored puts the row into editing if needed and stores 0.
    if (!parametros().isEditing())
        parametros().edit();
    quantidade->setValue(0);
}

void AbaEtiquetas::editaSql(bool tendal)
{
    // Tendal selects SQL_CARNE_COM_OSSO and the tendal dialog; otherwise SQL_CODIGO_BARRAS and the
    // plain dialog. Both dialogs are owned through the base-class pointer.
    const QString coluna =
        tendal ? QStringLiteral("SQL_CARNE_COM_OSSO") : QStringLiteral("SQL_CODIGO_BARRAS");
    std::unique_ptr<TF_ParametroSQL> dialogo;
    if (tendal)
        dialogo = std::make_unique<TF_ParametroSQLEtiquetaTendal>(&editor());
    else
        dialogo = std::make_unique<TF_ParametroSQL>(&editor());
    db::Field* campo = parametros().fieldByName(coluna);
    dialogo->setTexto(campo->asString());
    // The dialog gets the field's size as its limit. The row enters editing only when the dialog
    // is accepted, so cancelling leaves it as it was.
    dialogo->setTamanhoMaximo(campo->size());
    if (dialogo->showModal() != QDialog::Accepted)
        return;
    if (!parametros().isEditing())
        parametros().edit();
    campo->setValue(dialogo->texto());
}

void AbaEtiquetas::mostraAjudaMascara()
{
    TF_ParametroDetalheHintRastreabilidade ajuda(&editor());
    ajuda.showModal();
}

void AbaEtiquetas::adiciona()
{
    // A pending change to the parameter row is first completed, saved and put back into change
    // mode, in that order, before the list is touched.
    if (parametros().isEditing()) {
        editor().ExecutaOnExit();
        editor().Grava();
        editor().Altera();
    }
    // A row still pending is posted first, or dropped when nothing was
    // given in it yet.
    editor().postaLista(*qryParametroEtiqueta);
    // An empty list gets no appended row here. Focus goes to the grid, and the first typed value
    // creates the row through eventFilter.
    if (!qryParametroEtiqueta->isEmpty())
        qryParametroEtiqueta->append();
    focaGrade();
}

void AbaEtiquetas::modifica()
{
    // On an empty list nothing is edited and the grid is only focused.
    if (!qryParametroEtiqueta->isEditing() && !qryParametroEtiqueta->isEmpty())
        qryParametroEtiqueta->edit();
    focaGrade();
}

void AbaEtiquetas::exclui()
{
    if (!ui::Prompt::confirm(QStringLiteral("Deseja excluir o registro ?")))
        return;
    qryParametroEtiqueta->remove();
}

void AbaEtiquetas::focaGrade()
{
    DBGrid_NumeroEtiqueta->setFocus();
    // A negative current row, meaning there is none, is clamped to 0. The cursor goes to column 2,
    // the first visible column, and only when that row exists.
    const int linha = std::max(qryParametroEtiqueta->currentRow(), 0);
    if (linha < modeloEtiqueta->rowCount())
        DBGrid_NumeroEtiqueta->setCurrentIndex(modeloEtiqueta->index(linha, 2));
}

void AbaEtiquetas::alternaImprimeEmpresa(int linha)
{
    db::Dataset& lista = *qryParametroEtiqueta;
    // A row outside the model is ignored. Otherwise the dataset moves to that row before its field
    // is read.
    if (linha < 0 || linha >= modeloEtiqueta->rowCount())
        return;
    lista.moveToRow(linha);
    db::Field* imprime = lista.fieldByName(QStringLiteral("IMPRIME_EMPRESA"));
    // A null value shows no box and is never toggled. A 1 becomes 0 and any other value becomes 1;
    // for example, 0 and 2 both become 1.
    if (imprime->isNull())
        return;
    const bool comecou = !lista.isEditing();
    if (comecou)
        lista.edit();
    imprime->setValue(imprime->asFloat() == 1 ? 0 : 1);
    // The toggle is posted at once, so the update object writes it immediately.
    try {
        lista.post();
    } catch (const db::Abort&) {
        // Refused by the user's permissions: nothing was changed.
        if (comecou)
            lista.cancel();
        throw;
    }
}

bool AbaEtiquetas::eventFilter(QObject* alvo, QEvent* evento)
{
    ui::DataGrid* grade = DBGrid_NumeroEtiqueta;
    // A left-button release on the print cell toggles the value unless the grid is read-only.
    // Returning false still lets the grid handle the release.
    if (alvo == grade->viewport() && evento->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(evento);
        const QModelIndex indice = grade->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && indice.isValid() &&
            indice.column() == colunaImprimeEmpresa && !modeloEtiqueta->isReadOnly())
            ui::ErrorRouter::run([&] { alternaImprimeEmpresa(indice.row()); });
        return false;
    }
    // Keys typed into an open cell editor go to the editor, not here.
    if (alvo != grade || evento->type() != QEvent::KeyPress)
        return false;
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    const QModelIndex atual = grade->currentIndex();
    const bool naColuna = atual.isValid() && atual.column() == colunaImprimeEmpresa;
    const bool comValor = naColuna && !atual.data(Qt::EditRole).toString().isEmpty();
    // Space on a filled print cell is consumed even when the grid is read-only, so it never opens
    // the cell editor.
    if (naColuna && comValor && tecla->key() == Qt::Key_Space) {
        if (!modeloEtiqueta->isReadOnly())
            ui::ErrorRouter::run([&] { alternaImprimeEmpresa(atual.row()); });
        return true;
    }
    // A key counts as typing when it yields a printable character without Ctrl or Alt.
    const bool digitando = !tecla->text().isEmpty() && tecla->text().at(0).isPrint() &&
                           !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!digitando)
        return false;
    // Typing on a filled print cell is swallowed, so that cell changes only through the toggle.
    if (comValor)
        return true;
    // A list without rows shows an empty line: the first typed value makes the row.
    if (qryParametroEtiqueta->isActive() && qryParametroEtiqueta->isEmpty() &&
        !modeloEtiqueta->isReadOnly()) {
        bool criou = false;
        ui::ErrorRouter::run([&] {
            qryParametroEtiqueta->append();
            criou = true;
        });
        // The new row's cursor keeps the user's column but never goes left of column 2; with no
        // current index, the column is -1 and becomes 2. Returning false then lets the key reach
        // the grid, where AnyKeyPressed opens the cell with that character.
        if (criou && modeloEtiqueta->rowCount() > 0)
            grade->setCurrentIndex(modeloEtiqueta->index(0, std::max(atual.column(), 2)));
    }
    return false;
}
