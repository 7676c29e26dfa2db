/*
 * Drives the workstation editor. It creates the cached workstation list, fills its defaults on
 * insert and checks the printer ports before each post. It also keeps the scale and RFID antenna
 * lists in step with the current workstation. The constructor builds one item editor per child
 * list, and ligaRegras wires the check boxes, radio groups and buttons to rule methods that
 * enable, grey or hide controls and tabs. FormShow restores the printer radio buttons and combos
 * from the row, since they are copied to and from it by hand, reopens both child lists with the
 * workstation key and applies the pH, classifier and PLC rules. Child list changes go through
 * operaLista, which stores the workstation first and rereads the list afterwards, even on failure.
 */
#include "TF_Parametro_Balanca.h"

#include "ParametroBalancaStatements.h"
#include "TF_CapturaTeclado.h"
#include "TF_ParametroBalancaItem.h"
#include "TF_ParametroBalancaRFIDDetalhe.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/ControlCaption.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/GridStyleSheet.h"
#include "platform/ui/NumberInput.h"
#include "platform/ui/Prompt.h"
#include "session/SharedDb.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>

namespace {

// Read-only controls of the pH reader and the classifier are greyed.
void somenteLeitura(QWidget* controle, bool somente)
{
    // Bound controls also stop accepting edits; any widget gets its base colour swapped between
    // the fixed grey and the application's default.
    if (auto* ligado = dynamic_cast<ui::BoundControl*>(controle))
        ligado->setDataReadOnly(somente);
    QPalette paleta = controle->palette();
    paleta.setColor(QPalette::Base, somente ? QColor(0xF0, 0xF0, 0xF0)
                                            : QApplication::palette().color(QPalette::Base));
    controle->setPalette(paleta);
}

void selecionaTexto(QComboBox* lista, const QString& texto)
{
    // findText returns -1 for a port not in the list, so an unknown or empty port clears the
    // selection instead of keeping an old one.
    lista->setCurrentIndex(lista->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

// --- the list ----------------------------------------------------------------

db::Query* TF_Parametro_Balanca::criaLista(QObject* parent)
{
    auto* lista =
        new db::Query(QStringLiteral("Data_Base"), ParametroBalancaStatements::lista(), parent);
    lista->setObjectName(QStringLiteral("Q_Parametro_Balanca"));
    lista->setKeyFields(QStringLiteral("ID_PARAMETRO_BALANCA"));
    // The company parameter starts at 0 until the caller sets the real company.
    lista->paramByName(QStringLiteral("CODIGO_EMPRESA")).setInteger(0);
    auto* atualizacao = new db::UpdateSql(lista);
    atualizacao->setObjectName(QStringLiteral("Upd_Parametro_Balanca"));
    atualizacao->setSql(db::UpdateKind::Insert, ParametroBalancaStatements::insere());
    atualizacao->setSql(db::UpdateKind::Modify, ParametroBalancaStatements::altera());
    atualizacao->setSql(db::UpdateKind::Delete, ParametroBalancaStatements::exclui());
    lista->setUpdateObject(atualizacao);
    lista->setCachedUpdates(true);
    // Set on every open, so the weight variation shows three decimals with thousand separators
    // whichever rows were loaded.
    lista->afterOpen.add([](db::Dataset& d) {
        d.fieldByName(QStringLiteral("VARIACAO_VERIFICACAO_PESO"))
            ->setDisplayFormat(QStringLiteral("##,###,##0.000"));
    });
    return lista;
}

// --- construction ------------------------------------------------------------

TF_Parametro_Balanca::TF_Parametro_Balanca(db::Query& lista, std::function<double()> empresa,
                                           QWidget* owner)
    : TF_Parametro_BalancaForm(lista, owner), m_empresa(std::move(empresa))
{
    // Each item editor is created once and reused for every row of its child list, qryBalancaItem
    // or Q_AntenaRFIDItem.
    F_ParametroBalancaItem = new TF_ParametroBalancaItem(*qryBalancaItem, this);
    F_ParametroBalancaRFIDDetalhe = new TF_ParametroBalancaRFIDDetalhe(*Q_AntenaRFIDItem, this);
    ligaRegras();

    // afterInsert fills the defaults; beforePost runs regrasGravacao, which can abort the post.
    Q_Parametro_Balanca.afterInsert.add([this](db::Dataset& linha) { defaults(linha); });
    Q_Parametro_Balanca.beforePost.add([this](db::Dataset& linha) { regrasGravacao(linha); });
    GuardWrites(Q_Parametro_Balanca);
    GuardWrites(*qryBalancaItem);
    GuardWrites(*Q_AntenaRFIDItem);
}

TF_Parametro_Balanca::~TF_Parametro_Balanca() = default;

void TF_Parametro_Balanca::ligaRegras()
{
    ui::ErrorRouter::connect(ckbTerminaSemPortaSeria, &QCheckBox::toggled, this,
                             [this] { regraSemPortaSerial(); });
    ui::ErrorRouter::connect(dbgComunicacaoPLC, &QCheckBox::toggled, this,
                             [this] { gerenciaPlc(); });
    onClick(btnAdicionaBalancaItem,
            [this] { operaLista(*qryBalancaItem, *F_ParametroBalancaItem, Operacao::Novo); });
    onClick(btnAlteraBalancaItem,
            [this] { operaLista(*qryBalancaItem, *F_ParametroBalancaItem, Operacao::Altera); });
    onClick(btnExcluiBalancaItem,
            [this] { operaLista(*qryBalancaItem, *F_ParametroBalancaItem, Operacao::Exclui); });
    ui::ErrorRouter::connect(grdBalanca, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnAlteraBalancaItem->isEnabled())
            btnAlteraBalancaItem->click();
    });
    // Each entry pairs a button with a column. The name is copied so each lambda keeps its own
    // column.
    for (const auto& [botao, campo] : std::as_const(m_capturas)) {
        const QString coluna = campo;
        onClick(botao, [this, coluna] { capturaTeclas(coluna); });
    }
    ui::ErrorRouter::connect(cxDBRadioGroup1, &ui::DBRadioGroup::selectionChanged, this,
                             [this] { regraLeitor1(); });
    ui::ErrorRouter::connect(cxDBRadioGroup2, &ui::DBRadioGroup::selectionChanged, this,
                             [this] { regraLeitor2(); });
    ui::ErrorRouter::connect(cxDBCheckBox1, &QCheckBox::toggled, this, [this] { regraLeitor2(); });
    // Run once so the reader 2 controls match the loaded state before any signal arrives.
    regraLeitor2();
    // Switching buttons emits toggled on both, so only the one being checked applies its rule, and
    // the rule runs once per change.
    ui::ErrorRouter::connect(rdbImpressora1, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            regraImpressora(1);
    });
    ui::ErrorRouter::connect(rdbImpressora2, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            regraImpressora(2);
    });
    ui::ErrorRouter::connect(ckbTerminalPossuiLeitorDePH, &QCheckBox::clicked, this,
                             [this] { regraLeitorPH(ckbTerminalPossuiLeitorDePH->isChecked()); });
    ui::ErrorRouter::connect(dbcTerminalUtilizaEquipClass, &QCheckBox::clicked, this, [this] {
        regraClassificador(dbcTerminalUtilizaEquipClass->isChecked());
    });
    onClick(BtnAdicionaLeitorRFIDItem, [this] {
        operaLista(*Q_AntenaRFIDItem, *F_ParametroBalancaRFIDDetalhe, Operacao::Novo);
    });
    onClick(BtnAlteraLeitorRFIDItem, [this] {
        operaLista(*Q_AntenaRFIDItem, *F_ParametroBalancaRFIDDetalhe, Operacao::Altera);
    });
    onClick(BtnExcluiLeitorRFIDItem, [this] {
        operaLista(*Q_AntenaRFIDItem, *F_ParametroBalancaRFIDDetalhe, Operacao::Exclui);
    });
    ui::ErrorRouter::connect(DbgAntenaRFIDItem, &QAbstractItemView::doubleClicked, this, [this] {
        if (BtnAlteraLeitorRFIDItem->isEnabled())
            BtnAlteraLeitorRFIDItem->click();
    });
    // Only the user's click switches RFID: the box also follows the row when
    // the window takes another workstation or starts a new one, and that must
    // not delete anything.
    ui::ErrorRouter::connect(ckbUtilizaLeitorRFID, &QCheckBox::clicked, this,
                             [this] { trocaLeitorRFID(); });
    // Each callback saves its list and reselects the same grid row by key after the list is
    // reread.
    m_aoMarcarPadraoBalanca = [this] {
        gravaPadrao(*qryBalancaItem, *grdBalanca, QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"));
    };
    m_aoMarcarPadraoAntena = [this] {
        gravaPadrao(*Q_AntenaRFIDItem, *DbgAntenaRFIDItem,
                    QStringLiteral("ID_PARAMETRO_BALANCA_RFID"));
    };
}

// --- state -------------------------------------------------------------------

bool TF_Parametro_Balanca::inserindo() const
{
    return Q_Parametro_Balanca.state() == db::DatasetState::Insert;
}

bool TF_Parametro_Balanca::alterando() const
{
    return Q_Parametro_Balanca.state() == db::DatasetState::Edit;
}

QWidget* TF_Parametro_Balanca::controleDoCampo(const QString& campo) const
{
    // Scans all descendant widgets for the first one bound to the workstation dataset on that
    // field, ignoring case. It returns null when the column has no such control.
    for (QWidget* widget : findChildren<QWidget*>()) {
        auto* controle = dynamic_cast<ui::BoundControl*>(widget);
        if (controle && controle->dataset() == &Q_Parametro_Balanca &&
            controle->fieldName().compare(campo, Qt::CaseInsensitive) == 0)
            return widget;
    }
    return nullptr;
}

void TF_Parametro_Balanca::defaults(db::Dataset& linha)
{
    const auto define = [&](const QString& campo, const QVariant& valor) {
        linha.fieldByName(campo)->setValue(valor);
    };
    // The key comes from the sequence and the company from the callback given at construction.
    define(QStringLiteral("ID_PARAMETRO_BALANCA"),
           ProximoSequencial(ParametroBalancaStatements::sequencia()));
    define(QStringLiteral("CODIGO_EMPRESA"), m_empresa());
    // Every flag starts at 0 and every reader type at "S". The row also starts with one printer,
    // both ports null, Zebra resolution 1 and routine "G".
    for (const char* campo :
         {"UTILIZA_ESTABILIZACAO_BALANCAO", "PERMITE_ENDERECAR_CAMARA",
          "USA_SPOOL_IMPRESSAO_ETIQUETA", "TERMINAL_DIF", "UTILIZA_LEITOR_PH",
          "UTILIZA_TERMINAL_DESOSSA", "UTILIZA_RFID", "ENVIAR_FEEDBACK_LEITOR_SERIAL",
          "TROCAR_PROD_BALANCA_ZERADA", "ATIVA_LEITOR_2", "ENV_FEEDBACK_LEITOR_SERIAL_2"})
        define(QString::fromLatin1(campo), 0);
    for (const char* campo : {"TIPO_LEITOR", "TIPO_LEITOR_PH", "TIPO_LEITOR_2"})
        define(QString::fromLatin1(campo), QStringLiteral("S"));
    define(QStringLiteral("QTDE_IMPRESSORAS_ESTACAO"), 1);
    define(QStringLiteral("PORTA_IMPRESSORA_1"), QVariant());
    define(QStringLiteral("PORTA_IMPRESSORA_2"), QVariant());
    define(QStringLiteral("RESOLUCAO_IMPRESSORA_ZEBRA"), 1);
    define(QStringLiteral("ROTINA"), QStringLiteral("G"));
}

void TF_Parametro_Balanca::regrasGravacao(db::Dataset& linha)
{
    // The printer radio buttons and combos are not bound, so their state is copied into the row
    // here before the row is stored.
    db::Field* semPorta = linha.fieldByName(QStringLiteral("TERMINAL_SEM_PORTA_SERIAL"));
    db::Field* quantidade = linha.fieldByName(QStringLiteral("QTDE_IMPRESSORAS_ESTACAO"));
    db::Field* porta1 = linha.fieldByName(QStringLiteral("PORTA_IMPRESSORA_1"));
    db::Field* porta2 = linha.fieldByName(QStringLiteral("PORTA_IMPRESSORA_2"));
    semPorta->setValue(ckbTerminaSemPortaSeria->isChecked() ? 1 : 0);
    // With neither radio button checked, the quantity and port 1 keep the values already in the
    // row.
    if (rdbImpressora1->isChecked()) {
        quantidade->setValue(1);
        porta1->setValue(cbxPortaImpressora->currentText());
    } else if (rdbImpressora2->isChecked()) {
        quantidade->setValue(2);
        porta1->setValue(cbxPortaImpressora1->currentText());
    }
    // Port 2 is copied whatever the count, so with one printer it holds whatever
    // cbxPortaImpressora2 shows.
    porta2->setValue(cbxPortaImpressora2->currentText());
    // An empty port 1 shows the message and aborts the post. With two printers, an empty port 2
    // does the same.
    if (porta1->asString().isEmpty()) {
        ui::Prompt::error(QStringLiteral("É necessário informar a porta da impressora #1"));
        throw db::Abort();
    }
    if (!quantidade->isNull() && quantidade->asFloat() == 2 && porta2->asString().isEmpty()) {
        ui::Prompt::error(QStringLiteral("É necessário informar a porta da impressora #2"));
        throw db::Abort();
    }
}

// --- show --------------------------------------------------------------------

void TF_Parametro_Balanca::FormShow()
{
    // The grid style is applied before the base show runs.
    ui::GridStyleSheet estilo;
    estilo.apply(grdBalanca);
    estilo.apply(DbgAntenaRFIDItem);
    framework::TF_DetailGrid5::FormShow();

    edtCodigo->setEnabled(false);
    PageControl1->setCurrentWidget(TS_Geral);

    // All three combos are cleared first, so a port from the previously shown workstation never
    // lingers.
    for (QComboBox* lista : {cbxPortaImpressora, cbxPortaImpressora1, cbxPortaImpressora2})
        lista->setCurrentIndex(-1);

    if (inserindo()) {
        selecionaImpressoras(1);
    } else if (alterando()) {
        ckbTerminaSemPortaSeria->setChecked(
            Q_Parametro_Balanca.fieldByName(QStringLiteral("TERMINAL_SEM_PORTA_SERIAL"))
                ->asFloat() == 1);
        const db::Field* quantidade =
            Q_Parametro_Balanca.fieldByName(QStringLiteral("QTDE_IMPRESSORAS_ESTACAO"));
        const double impressoras = quantidade->asFloat();
        const QString porta1 =
            Q_Parametro_Balanca.fieldByName(QStringLiteral("PORTA_IMPRESSORA_1"))->asString();
        // selecionaImpressoras runs before selecionaTexto, because checking a button runs
        // regraImpressora, which clears the combos. For example, a count of 2 checks the second
        // button and puts port 1 into cbxPortaImpressora1; a count of 3 leaves both buttons
        // unchecked.
        if (impressoras == 0 || impressoras == 1) {
            selecionaImpressoras(1);
            selecionaTexto(cbxPortaImpressora, porta1);
        } else if (impressoras == 2) {
            selecionaImpressoras(2);
            selecionaTexto(cbxPortaImpressora1, porta1);
        } else {
            selecionaImpressoras(0);
        }
        selecionaTexto(
            cbxPortaImpressora2,
            Q_Parametro_Balanca.fieldByName(QStringLiteral("PORTA_IMPRESSORA_2"))->asString());
    }

    // The antenna grid and its buttons follow the stored UTILIZA_RFID flag.
    const bool rfid =
        Q_Parametro_Balanca.fieldByName(QStringLiteral("UTILIZA_RFID"))->asFloat() == 1;
    for (QWidget* controle : {static_cast<QWidget*>(DbgAntenaRFIDItem),
                              static_cast<QWidget*>(BtnAdicionaLeitorRFIDItem),
                              static_cast<QWidget*>(BtnAlteraLeitorRFIDItem),
                              static_cast<QWidget*>(BtnExcluiLeitorRFIDItem)})
        controle->setEnabled(rfid);

    // Both child lists are reread with this workstation's key.
    reabreLista(*qryBalancaItem);
    reabreLista(*Q_AntenaRFIDItem);

    regraLeitorPH(Q_Parametro_Balanca.fieldByName(QStringLiteral("UTILIZA_LEITOR_PH"))->asFloat() ==
                  1);

    // The classifier stays greyed unless the company's UTILIZA_PISTOLA_CLASSIFICADORA is 1. An
    // empty result counts as not used; when it is 1, the classifier follows the row's
    // EQUIP_CLAS_UTILIZA.
    regraClassificador(false);
    {
        db::TempQuery consulta;
        consulta->setSql(QStringList{QStringLiteral(
            "SELECT P.UTILIZA_PISTOLA_CLASSIFICADORA     FROM KAVRO_PEC.PARAMETROS P "
            "             WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA ")});
        consulta->paramByName(QStringLiteral("CODIGO_EMPRESA")).setFloat(m_empresa());
        consulta->open();
        const bool usaPistola = !consulta->isEmpty() && consulta->field(0)->asFloat() == 1;
        consulta->close();
        if (usaPistola)
            regraClassificador(
                Q_Parametro_Balanca.fieldByName(QStringLiteral("EQUIP_CLAS_UTILIZA"))->asFloat() ==
                1);
    }

    Q_Desossa->close();
    Q_Desossa->open();

    // The RFID tab is hidden on every show.
    PageControl1->setTabVisible(PageControl1->indexOf(TS_LeitorRFID), false);

    // The PLC rule runs last and can put the workstation row into edit.
    gerenciaPlc();
}

// --- rules -------------------------------------------------------------------

void TF_Parametro_Balanca::regraSemPortaSerial()
{
    // Acts only while editing. It enables or disables the controls and menu actions and records
    // the choice in TERMINAL_SEM_PORTA_SERIAL.
    if (!alterando())
        return;
    const bool semPorta = ckbTerminaSemPortaSeria->isChecked();
    for (QWidget* controle : std::as_const(m_semPortaSerial))
        controle->setEnabled(!semPorta);
    for (QAction* entrada : {Adiciona1, Modifica1, Exclui1})
        entrada->setEnabled(!semPorta);
    Q_Parametro_Balanca.fieldByName(QStringLiteral("TERMINAL_SEM_PORTA_SERIAL"))
        ->setValue(semPorta ? 1 : 0);
}

void TF_Parametro_Balanca::gerenciaPlc()
{
    // Does nothing while the window is hidden or the list is closed. Otherwise it puts the row
    // into edit, because turning PLC off clears every tag field.
    if (!isVisible() || !Q_Parametro_Balanca.isActive())
        return;
    if (!inserindo() && !alterando())
        Q_Parametro_Balanca.edit();
    const bool plc = dbgComunicacaoPLC->isChecked();
    for (ui::DBEdit* tag : std::as_const(edtTagsPlc)) {
        if (!plc)
            Q_Parametro_Balanca.fieldByName(tag->fieldName())->clear();
        tag->setEnabled(plc);
        QPalette paleta = tag->palette();
        paleta.setColor(QPalette::Base, plc ? QApplication::palette().color(QPalette::Base)
                                            : QColor(0xF0, 0xF0, 0xF0));
        tag->setPalette(paleta);
    }
    // With PLC on, the scale, reader, pH and classifier tabs are hidden.
    for (QWidget* aba : {TS_Balanca, TS_Leitor, TS_LeitorPH, TS_EquipamentoClassificador})
        PageControl1->setTabVisible(PageControl1->indexOf(aba), !plc);
}

void TF_Parametro_Balanca::regraLeitor1()
{
    // The value "L" disables the reader 1 controls; any other selected value enables them.
    const bool serial = cxDBRadioGroup1->selectedValue() != QLatin1String("L");
    for (QWidget* controle : std::as_const(m_leitor1))
        controle->setEnabled(serial);
}

void TF_Parametro_Balanca::regraLeitor2()
{
    // The reader 2 controls are enabled only when its group is not "L" and cxDBCheckBox1 is
    // checked.
    const bool ligado =
        cxDBRadioGroup2->selectedValue() != QLatin1String("L") && cxDBCheckBox1->isChecked();
    for (QWidget* controle : std::as_const(m_leitor2))
        controle->setEnabled(ligado);
}

void TF_Parametro_Balanca::regraLeitorPH(bool ligado)
{
    for (QWidget* controle : std::as_const(m_leitorPH))
        somenteLeitura(controle, !ligado);
    // The pH reader type group is disabled rather than greyed.
    rgTipoLeitorPH->setEnabled(ligado);
}

void TF_Parametro_Balanca::regraClassificador(bool ligado)
{
    for (QWidget* controle : std::as_const(m_classificador))
        somenteLeitura(controle, !ligado);
}

void TF_Parametro_Balanca::regraImpressora(int impressoras)
{
    // Changing the printer count clears all three ports. A count of 1 enables only the first
    // combo; a count of 2 enables the other two.
    for (QComboBox* lista : {cbxPortaImpressora, cbxPortaImpressora1, cbxPortaImpressora2})
        lista->setCurrentIndex(-1);
    cbxPortaImpressora->setEnabled(impressoras == 1);
    cbxPortaImpressora1->setEnabled(impressoras == 2);
    cbxPortaImpressora2->setEnabled(impressoras == 2);
}

// 1 or 2 selects that button (its rule runs when it was not selected); any
// other count leaves both unselected.
void TF_Parametro_Balanca::selecionaImpressoras(int impressoras)
{
    if (impressoras == 1) {
        rdbImpressora1->setChecked(true);
    } else if (impressoras == 2) {
        rdbImpressora2->setChecked(true);
    } else {
        // An exclusive group will not uncheck its checked button, so exclusivity is lifted for
        // both unchecks and then restored.
        m_impressoras->setExclusive(false);
        rdbImpressora1->setChecked(false);
        rdbImpressora2->setChecked(false);
        m_impressoras->setExclusive(true);
    }
}

void TF_Parametro_Balanca::capturaTeclas(const QString& campo)
{
    // No text means the capture was cancelled, and the field stays as it was.
    const std::optional<QString> texto = workstations::TF_CapturaTeclado::Captura(this);
    if (!texto)
        return;
    // Refused here, by the caption of the edit beside the button, as that
    // edit refuses it, rather than by the database naming its column on
    // saving. The column counts characters: a letter beyond the first plane
    // is one.
    db::Field* field = Q_Parametro_Balanca.fieldByName(campo);
    // A size of 0 skips the check. For example, with size 10, a text of 11 code points is refused,
    // while 10 code points pass even if one of them takes two UTF-16 units.
    if (field->size() > 0 && texto->toUcs4().size() > field->size()) {
        QWidget* edit = controleDoCampo(campo);
        ui::Prompt::warning(ui::NumberInput::tooLong(
            edit ? ui::ControlCaption::of(edit) : field->displayLabel(), field->size()));
        return;
    }
    // The row enters edit only after the length passes, so a refused capture leaves its state
    // unchanged.
    if (!inserindo() && !alterando())
        Q_Parametro_Balanca.edit();
    field->setValue(*texto);
}

void TF_Parametro_Balanca::trocaLeitorRFID()
{
    // Acts only while inserting or editing.
    if (!inserindo() && !alterando())
        return;
    const bool rfid = ckbUtilizaLeitorRFID->isChecked();
    const auto habilitaAntenas = [this](bool habilita) {
        for (QWidget* controle : {static_cast<QWidget*>(DbgAntenaRFIDItem),
                                  static_cast<QWidget*>(BtnAdicionaLeitorRFIDItem),
                                  static_cast<QWidget*>(BtnAlteraLeitorRFIDItem),
                                  static_cast<QWidget*>(BtnExcluiLeitorRFIDItem)})
            controle->setEnabled(habilita);
    };
    habilitaAntenas(rfid);
    db::Dataset& linha = Q_Parametro_Balanca;
    const auto campo = [&](const char* nome) {
        return linha.fieldByName(QString::fromLatin1(nome));
    };
    if (rfid) {
        // An antenna key of 0 leaves the communication fields of the row as they are.
        const double antena = campo("ID_ANTENA_RFID")->asFloat();
        if (antena == 0)
            return;
        const auto daAntena = [&](const QString& coluna) {
            return BuscaValor(QStringLiteral("kavro_pcp.antena_rfid"), coluna,
                              QStringLiteral("ID_ANTENA_RFID"), QString(), antena);
        };
        const QString tipo = daAntena(QStringLiteral("TIPO_COMUNICACAO")).toString();
        // T, S and U map to their descriptions; any other type leaves DESC_COMUNICACAO unchanged.
        if (tipo == QLatin1String("T"))
            campo("DESC_COMUNICACAO")->setValue(QStringLiteral("TCP-IP"));
        else if (tipo == QLatin1String("S"))
            campo("DESC_COMUNICACAO")->setValue(QStringLiteral("Serial"));
        else if (tipo == QLatin1String("U"))
            campo("DESC_COMUNICACAO")->setValue(QStringLiteral("USB"));
        campo("IP")->setValue(daAntena(QStringLiteral("IP")));
        campo("PORTA_RFID")->setValue(daAntena(QStringLiteral("PORTA")));
        return;
    }
    // Only the antennas of the workstation being edited are deleted, all of
    // them or none: when one cannot be, the antennas stay as they are and so
    // does the switch, which the user may turn off again.
    db::Query& antenas = *Q_AntenaRFIDItem;
    const QVariant estacao = campo("ID_PARAMETRO_BALANCA")->value();
    if (antenas.isActive() && !antenas.isEmpty()) {
        try {
            // The removals, their apply and the commit share one transaction. The cached changes
            // are cleared with commitUpdates only after the database commit succeeds.
            db::TransactionGuard transacao(antenas.connection());
            antenas.first();
            while (!antenas.eof()) {
                // remove leaves the cursor on the following row, so next is called only for rows
                // that are kept; otherwise every other row would be skipped.
                if (antenas.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA"))->value() == estacao)
                    antenas.remove();
                else
                    antenas.next();
            }
            if (antenas.cachedUpdates())
                antenas.applyUpdates();
            transacao.commit();
            if (antenas.cachedUpdates())
                antenas.commitUpdates();
        } catch (...) {
            // On failure the pending removals are dropped, the flag is set back to 1 and the
            // antenna controls are re-enabled before the error goes on.
            if (antenas.cachedUpdates())
                antenas.cancelUpdates();
            campo("UTILIZA_RFID")->setValue(1);
            habilitaAntenas(true);
            throw;
        }
    }
    // After the removal, the row's own antenna fields are cleared.
    for (const char* nome : {"ID_ANTENA_RFID", "DESC_COMUNICACAO", "IP", "PORTA_RFID"})
        campo(nome)->clear();
}

// --- the scale and antenna lists ---------------------------------------------

void TF_Parametro_Balanca::reabreLista(db::Query& lista)
{
    // A list without a statement has nothing to show.
    if (lista.sql().isEmpty())
        return;
    // The list is closed before the key is set, so the new value applies when it opens. A null
    // workstation key clears the parameter instead.
    lista.close();
    if (db::Param* chave = lista.findParam(QStringLiteral("ID_PARAMETRO_BALANCA"))) {
        const db::Field* id =
            Q_Parametro_Balanca.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA"));
        if (id->isNull())
            chave->clear();
        else
            chave->setFloat(id->asFloat());
    }
    lista.open();
}

void TF_Parametro_Balanca::operaLista(db::Query& lista, framework::TF_DetailGrid5& editor,
                                      Operacao operacao)
{
    // Deleting from a closed or empty list does nothing.
    if (operacao == Operacao::Exclui && (!lista.isActive() || lista.isEmpty()))
        return;
    // Asked before anything is saved: answered No, nothing changes, the list
    // is not read again and the same row stays current.
    if (operacao == Operacao::Exclui && !editor.ConfirmaExclusao())
        return;
    try {
        // What is still being typed belongs to the row that is saved first.
        ExecutaOnExit();
        // A pending insert or edit of the workstation is stored before the item editor opens.
        if (inserindo() || alterando())
            Grava();
        Altera();
        switch (operacao) {
        case Operacao::Novo:
            editor.NovoRegistro(lista);
            break;
        case Operacao::Altera:
            editor.AlteraRegistro(lista);
            break;
        case Operacao::Exclui:
            editor.ExcluiRegistro(lista, false, 6);
            break;
        }
    } catch (...) {
        // On failure the list is still reread, so it shows what is stored. An error from that
        // reread is swallowed, and the first error is rethrown.
        try {
            reabreLista(lista);
        } catch (...) {
            // The first error is the one the user must see.
        }
        throw;
    }
    reabreLista(lista);
}

void TF_Parametro_Balanca::gravaPadrao(db::Query& lista, ui::DataGrid& grade, const QString& chave)
{
    // Pending changes are stored and cleared first, so the reopen does not lose them.
    if (lista.cachedUpdates()) {
        lista.applyUpdates();
        lista.commitUpdates();
    }
    // The grid row is remembered before the reopen. RecNo counts from 1, so grid row 2 becomes
    // setRecNo(3); the key read there is then located again.
    const int linha = grade.currentIndex().row();
    reabreLista(lista);
    if (linha < 0 || lista.isEmpty())
        return;
    lista.setRecNo(linha + 1);
    const QVariant id = lista.fieldByName(chave)->value();
    lista.locate(chave, {id});
}
