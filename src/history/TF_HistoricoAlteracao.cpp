/*
 * Browses a company's change history and undoes a selected change. The main list runs
 * HistoricoStatements::lista bound to the company. Each scroll reloads the recorded columns in the
 * detail pane, and reloads the row rebuilt by RegistroHistorico::apos while its tab is showing.
 * Quick filters rebuild the statement with lista(filtro), keeping the filter builder's tail.
 * Desfazer hands the selected id to DesfazerAlteracao::desfaz and reopens the list. The button is
 * enabled only with rows shown, with NO_Update unset, and with no reason stored by impedeDesfazer.
 */
#include "TF_HistoricoAlteracao.h"

#include "DesfazerAlteracao.h"
#include "HistoricoStatements.h"
#include "RegistroHistorico.h"
#include "framework/StatementClauses.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Accepts only dd/MM/yyyy after trimming and returns midnight of that day. Anything else throws,
// which stops aplicaFiltroRapido before the list is closed.
QDateTime dataDoCampo(const QLineEdit* campo, const QString& nome)
{
    const QDate data = QDate::fromString(campo->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid())
        throw db::DbError(QStringLiteral("%1 inválida: informe a data como dd/mm/aaaa.").arg(nome));
    return QDateTime(data, QTime(0, 0));
}

} // namespace

TF_HistoricoAlteracao::TF_HistoricoAlteracao(double codigoEmpresa, QWidget* owner)
    : framework::TF_EntryGrid5(owner), m_codigoEmpresa(codigoEmpresa)
{
    setObjectName(QStringLiteral("F_HistoricoAlteracao"));
    setWindowTitle(QStringLiteral("Histórico de Alterações"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 600);

    // The company is bound before the first open. aplicaFiltroRapido binds it again after
    // replacing the statement.
    MainTable->setSql(HistoricoStatements::lista());
    MainTable->setKeyFields(QStringLiteral("ID_HISTORICO_ALTERACAO"));
    MainTable->paramByName(QStringLiteral("CODIGO_EMPRESA")).setFloat(codigoEmpresa);
    // Every cursor move reloads the detail pane for the new current change.
    MainTable->afterScroll.add([this](db::Dataset&) { mostraDetalhe(); });
    NO_Insert = NO_Update = NO_Delete = true;

    DS_MainTable->setColumns({
        {QStringLiteral("DATA_ALTERACAO"), QStringLiteral("Data")},
        {QStringLiteral("USUARIO_BANCO"), QStringLiteral("Usuário Banco")},
        {QStringLiteral("USUARIO"), QStringLiteral("Usuário ERP")},
        {QStringLiteral("DESCRICAO_TABELA"), QStringLiteral("Tabela")},
        {QStringLiteral("ID_REGISTRO"), QStringLiteral("Registro")},
        {QStringLiteral("DESCRICAO_OPERACAO"), QStringLiteral("Operação")},
    });
    DS_MainTable->setReadOnly(true);

    // The quick filters, above the list.
    auto* filtros = new QWidget(clientArea());
    filtros->setObjectName(QStringLiteral("Panel_Filtro"));
    auto* grade = new QGridLayout(filtros);
    grade->setContentsMargins(0, 0, 0, 0);
    // Each text filter gets a label above it in column `coluna` of the grid. editingFinished fires
    // on Enter or on focus loss. The isModified test keeps a field left unchanged from reopening
    // the list.
    const auto campo = [&](const QString& nome, const QString& rotulo, int coluna) {
        auto* edit = new QLineEdit(filtros);
        edit->setObjectName(nome);
        auto* label = new QLabel(rotulo, filtros);
        label->setBuddy(edit);
        grade->addWidget(label, 0, coluna);
        grade->addWidget(edit, 1, coluna);
        ui::ErrorRouter::connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            if (edit->isModified()) {
                // Cleared before applying, so a filter that throws, such as a bad date, is not
                // reapplied on the next focus change until the text is edited again.
                edit->setModified(false);
                aplicaFiltroRapido();
            }
        });
        return edit;
    };
    E_DataInicial = campo(QStringLiteral("E_DataInicial"), QStringLiteral("Data Inicial"), 0);
    E_DataInicial->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    E_DataFinal = campo(QStringLiteral("E_DataFinal"), QStringLiteral("Data Final"), 1);
    E_DataFinal->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    E_Usuario = campo(QStringLiteral("E_Usuario"), QStringLiteral("Usuário"), 2);
    CB_Tabela = new QComboBox(filtros);
    CB_Tabela->setObjectName(QStringLiteral("CB_Tabela"));
    // The first entry has empty data, which aplicaFiltroRapido reads as no table filter. The
    // others carry the table name it binds to :TABELA.
    CB_Tabela->addItem(QStringLiteral("(Todas)"), QString());
    for (const HistoricoStatements::Tabela& tabela : HistoricoStatements::tabelas())
        CB_Tabela->addItem(tabela.descricao, tabela.nome);
    grade->addWidget(new QLabel(QStringLiteral("Tabela"), filtros), 0, 3);
    grade->addWidget(CB_Tabela, 1, 3);
    // The table combo reapplies on every index change, with no focus change needed.
    ui::ErrorRouter::connect(CB_Tabela, &QComboBox::currentIndexChanged, this,
                             [this] { aplicaFiltroRapido(); });
    E_Coluna = campo(QStringLiteral("E_Coluna"), QStringLiteral("Coluna"), 4);
    clientLayout()->addWidget(filtros);

    auto* divisao = new QSplitter(Qt::Vertical, clientArea());
    DBGrid1 = new ui::DataGrid(divisao);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDatasetModel(DS_MainTable);
    DBGrid1->setReadOnly(true);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setColumnWidth(0, 140);
    DBGrid1->setColumnWidth(3, 170);
    connectTitleClick(DBGrid1);

    PC_Detalhe = new QTabWidget(divisao);
    PC_Detalhe->setObjectName(QStringLiteral("PC_Detalhe"));
    // Q_Colunas is rebound and reopened for each current change by mostraDetalhe.
    Q_Colunas = new db::Query(this);
    Q_Colunas->setObjectName(QStringLiteral("Q_Colunas"));
    Q_Colunas->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Colunas->setSql(HistoricoStatements::colunas());
    auto* dsColunas = new ui::DatasetModel(this);
    dsColunas->setDataset(Q_Colunas);
    dsColunas->setColumns({
        {QStringLiteral("COLUNA"), QStringLiteral("Coluna")},
        {QStringLiteral("VALOR_ANTERIOR"), QStringLiteral("Valor Anterior")},
        {QStringLiteral("VALOR_NOVO"), QStringLiteral("Valor Novo")},
    });
    dsColunas->setReadOnly(true);
    DBGrid2 = new ui::DataGrid(PC_Detalhe);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDatasetModel(dsColunas);
    DBGrid2->setReadOnly(true);
    DBGrid2->setColumnWidth(0, 240);
    DBGrid2->setColumnWidth(1, 220);
    DBGrid2->horizontalHeader()->setStretchLastSection(true);
    PC_Detalhe->addTab(DBGrid2, QStringLiteral("Colunas Alteradas"));

    auto* registro = new QWidget(PC_Detalhe);
    auto* registroLayout = new QVBoxLayout(registro);
    L_Registro = new QLabel(registro);
    L_Registro->setObjectName(QStringLiteral("L_Registro"));
    TW_Registro = new QTableWidget(0, 2, registro);
    TW_Registro->setObjectName(QStringLiteral("TW_Registro"));
    TW_Registro->setHorizontalHeaderLabels({QStringLiteral("Coluna"), QStringLiteral("Valor")});
    TW_Registro->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TW_Registro->verticalHeader()->hide();
    TW_Registro->setColumnWidth(0, 240);
    TW_Registro->horizontalHeader()->setStretchLastSection(true);
    registroLayout->addWidget(L_Registro);
    registroLayout->addWidget(TW_Registro);
    PC_Detalhe->addTab(registro, QStringLiteral("Registro na Data"));
    // Switching tabs rebuilds the row view, since mostraRegistro does nothing while another tab is
    // current.
    ui::ErrorRouter::connect(PC_Detalhe, &QTabWidget::currentChanged, this,
                             [this] { mostraRegistro(); });
    divisao->setStretchFactor(0, 3);
    divisao->setStretchFactor(1, 2);
    clientLayout()->addWidget(divisao, 1);

    // The list is read-only, so the inherited editing and printing buttons and menu entries are
    // hidden.
    B_Novo->hide();
    B_Altera->hide();
    B_Exclui->hide();
    B_Localiza->hide();
    B_Print->hide();
    for (QAction* entrada : {Novo1, Altera1, Exclui1, Imprime1})
        entrada->setVisible(false);
    // Placed before B_Sair. The siLang entry gives its caption in each language, and applyTo
    // reapplies the captions to the whole form.
    B_Desfazer = addToolButton(QStringLiteral("B_Desfazer"), QStringLiteral("&Desfazer"),
                               QStringLiteral("Desfaz a alteração selecionada"), B_Sair);
    onClick(B_Desfazer, [this] { B_DesfazerClick(); });
    siLang_F_EntryGrid5.add(QStringLiteral("B_Desfazer"), QStringLiteral("&Desfazer"),
                            QStringLiteral("&Deshacer"), QStringLiteral("&Undo"));
    siLang_F_EntryGrid5.applyTo(this);
    // Esc closes the list as "&Sair" does.
    Sair1->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_F4), QKeySequence(Qt::Key_Escape)});
}

void TF_HistoricoAlteracao::impedeDesfazer(const QString& motivo)
{
    // A non-empty reason disables Desfazer and becomes its tooltip; an empty one lifts the block.
    m_impedido = motivo;
    ativaDesfazer();
}

void TF_HistoricoAlteracao::FormShow()
{
    framework::TF_EntryGrid5::FormShow();
    ativaDesfazer();
    DBGrid1->setFocus();
}

void TF_HistoricoAlteracao::MainTableAfterOpen()
{
    // Each reopening, after a filter or an undo, refreshes the button state and the detail for the
    // new current row.
    framework::TF_EntryGrid5::MainTableAfterOpen();
    ativaDesfazer();
    mostraDetalhe();
}

void TF_HistoricoAlteracao::ativaDesfazer()
{
    // A closed or empty list leaves nothing to undo.
    const bool linhas = MainTable->isActive() && !MainTable->isEmpty();
    // The permissions are read when the window shows; Desfazer checks them
    // again when it writes.
    B_Desfazer->setEnabled(linhas && !NO_Update && m_impedido.isEmpty());
    B_Desfazer->setToolTip(m_impedido.isEmpty() ? QStringLiteral("Desfaz a alteração selecionada")
                                                : m_impedido);
}

double TF_HistoricoAlteracao::idAtual() const
{
    // 0 stands for no current change; mostraRegistro and B_DesfazerClick test for it.
    if (!MainTable->isActive() || MainTable->isEmpty())
        return 0;
    return MainTable->fieldByName(QStringLiteral("ID_HISTORICO_ALTERACAO"))->asFloat();
}

void TF_HistoricoAlteracao::mostraDetalhe()
{
    // Closed before the id is rebound, so the new value takes effect on open.
    Q_Colunas->close();
    Q_Colunas->paramByName(QStringLiteral("ID_HISTORICO_ALTERACAO")).setFloat(idAtual());
    Q_Colunas->open();
    mostraRegistro();
}

void TF_HistoricoAlteracao::mostraRegistro()
{
    // Rebuilt only when it is seen: it reads the row's later changes.
    if (PC_Detalhe->currentIndex() != 1)
        return;
    // Cleared first, so an early return or an empty result never shows the previous change's row.
    TW_Registro->setRowCount(0);
    const double id = idAtual();
    if (id == 0) {
        L_Registro->clear();
        return;
    }
    bool existia = false;
    bool excluido = false;
    // apos reads every later change of the row, which is the cost the tab check above avoids.
    const QList<RegistroHistorico::Valor> valores =
        RegistroHistorico::apos(id, &existia, &excluido);
    const QString data = MainTable->fieldByName(QStringLiteral("DATA_ALTERACAO"))
                             ->asDateTime()
                             .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // Deleted shows the row as it was deleted, and existia shows the row after the change.
    // Otherwise the label says the row was not there, and valores is empty.
    if (excluido)
        L_Registro->setText(QStringLiteral("Registro como foi excluído em %1:").arg(data));
    else if (existia)
        L_Registro->setText(QStringLiteral("Registro após a alteração de %1:").arg(data));
    else
        L_Registro->setText(
            QStringLiteral("O registro não existia após a alteração de %1.").arg(data));
    TW_Registro->setRowCount(int(valores.size()));
    for (int i = 0; i < valores.size(); ++i) {
        TW_Registro->setItem(i, 0, new QTableWidgetItem(valores.at(i).coluna));
        TW_Registro->setItem(i, 1, new QTableWidgetItem(valores.at(i).valor));
    }
}

void TF_HistoricoAlteracao::aplicaFiltroRapido()
{
    HistoricoStatements::Filtro filtro;
    // A filter is on when its text is non-empty after trimming; whitespace alone counts as empty.
    filtro.dataInicial = !E_DataInicial->text().trimmed().isEmpty();
    filtro.dataFinal = !E_DataFinal->text().trimmed().isEmpty();
    filtro.usuario = !E_Usuario->text().trimmed().isEmpty();
    filtro.tabela = !CB_Tabela->currentData().toString().isEmpty();
    filtro.coluna = !E_Coluna->text().trimmed().isEmpty();
    QDateTime inicial;
    QDateTime final;
    if (filtro.dataInicial)
        inicial = dataDoCampo(E_DataInicial, QStringLiteral("Data inicial"));
    if (filtro.dataFinal)
        final = dataDoCampo(E_DataFinal, QStringLiteral("Data final")).addDays(1);

    // The filter builder's conditions and the sort stay as they are.
    using framework::StatementClauses;
    const QStringList atual = MainTable->sql();
    const QStringList base = HistoricoStatements::lista(filtro);
    // The new statement is the filtered base up to its WHERE marker, followed by the current
    // statement from its own marker on. Whatever the filter builder put after the markers
    // survives.
    const int marcaAtual = StatementClauses::lastMarkerLine(atual, StatementClauses::whereMarker());
    const int marcaBase = StatementClauses::lastMarkerLine(base, StatementClauses::whereMarker());
    ui::WaitCursor espera;
    MainTable->close();
    MainTable->setSql(base.mid(0, marcaBase) + atual.mid(marcaAtual));
    // The company is always bound. The other parameters are bound only for set flags, matching the
    // conditions lista(filtro) put into the text.
    MainTable->paramByName(QStringLiteral("CODIGO_EMPRESA")).setFloat(m_codigoEmpresa);
    if (filtro.dataInicial)
        MainTable->paramByName(QStringLiteral("DATA_INICIAL")).setDateTime(inicial);
    if (filtro.dataFinal)
        MainTable->paramByName(QStringLiteral("DATA_FINAL")).setDateTime(final);
    if (filtro.usuario) {
        // Upper-cased and wrapped in %, so "adm" gives "%ADM%", matched against both upper-cased
        // user columns.
        const QString padrao =
            QLatin1Char('%') + E_Usuario->text().trimmed().toUpper() + QLatin1Char('%');
        MainTable->paramByName(QStringLiteral("USUARIO_ERP")).setText(padrao);
        MainTable->paramByName(QStringLiteral("USUARIO_BANCO")).setText(padrao);
    }
    if (filtro.tabela)
        MainTable->paramByName(QStringLiteral("TABELA"))
            .setText(CB_Tabela->currentData().toString());
    // Upper-cased and wrapped the same way, but C.COLUNA is compared as stored, without UPPER.
    if (filtro.coluna)
        MainTable->paramByName(QStringLiteral("COLUNA"))
            .setText(QLatin1Char('%') + E_Coluna->text().trimmed().toUpper() + QLatin1Char('%'));
    MainTable->open();
}

void TF_HistoricoAlteracao::B_DesfazerClick()
{
    const double id = idAtual();
    // No current change: nothing to undo.
    if (id == 0)
        return;
    // No is the default button, so pressing Enter alone does not undo.
    if (!ui::Prompt::confirm(QStringLiteral("Deseja desfazer a alteração selecionada?"),
                             ui::PromptButton::No))
        return;
    {
        // The wait cursor covers only the write. A refusal thrown by desfaz propagates from here
        // and skips the counter and the reopening below.
        ui::WaitCursor espera;
        DesfazerAlteracao::desfaz(id);
    }
    // Counts only completed undos, since a refusal throws before this line.
    ++m_desfeitas;
    // The change just written is the newest: it heads the list.
    MainTable->close();
    // Reopening reruns MainTableAfterOpen, which refreshes the button and the detail pane.
    MainTable->open();
}
