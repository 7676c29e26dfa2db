/*
 * Builds the cached RFID antenna list of a workstation and the dialog that edits one row of it.
 * criaLista gives the list its statements and two hooks: after each insert it fills the row's
 * defaults, and before each post it checks the chosen antenna against other assignments. Both
 * hooks read the workstation row through a QPointer, falling back to a stored lookup when that row
 * is unavailable. The dialog binds a lookup combo to the catalogue query qryRFID, which is reread
 * on each show. When the user picks an antenna while the row is being edited, its communication
 * type, IP and port are copied into the row.
 */
#include "TF_ParametroBalancaRFIDDetalhe.h"

#include "ParametroBalancaRFIDStatements.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/Prompt.h"
#include "session/SharedDb.h"

#include <QFormLayout>
#include <QPointer>

namespace {

// A column of the workstation the list belongs to.
QVariant daEstacao(db::Query& lista, const db::Dataset* estacao, const QString& coluna)
{
    // Only an open workstation dataset supplies its current row. A null or closed one sends the
    // read to BuscaValor, keyed by the list's ID_PARAMETRO_BALANCA parameter.
    if (estacao && estacao->isActive())
        return estacao->value(coluna);
    return BuscaValor(QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA"), coluna,
                      QStringLiteral("ID_PARAMETRO_BALANCA"), QString(),
                      lista.paramByName(QStringLiteral("ID_PARAMETRO_BALANCA")).value());
}

void valoresPadrao(db::Query& lista, const db::Dataset* estacao)
{
    // A new row gets a fresh key from the sequence and the workstation key the list is filtered
    // by. It also takes the workstation's own antenna as its starting choice, and PADRAO 0.
    lista.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA_RFID"))
        ->setValue(ProximoSequencial(QStringLiteral("KAVRO_PCP.SQ_PARAMETRO_BALANCA_RFID")));
    lista.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA"))
        ->setValue(lista.paramByName(QStringLiteral("ID_PARAMETRO_BALANCA")).value());
    lista.fieldByName(QStringLiteral("ID_ANTENA_RFID"))
        ->setValue(daEstacao(lista, estacao, QStringLiteral("ID_ANTENA_RFID")));
    lista.fieldByName(QStringLiteral("PADRAO"))->setValue(0);
}

bool cadastrada(const QVariant& antena, const QVariant& estacao)
{
    // True when the antenna-in-use statement returns at least one row for this antenna and
    // workstation value. The query is closed before the result is returned.
    db::TempQuery query;
    query->setSql(ParametroBalancaRFIDStatements::antenaEmUso());
    query->paramByName(QStringLiteral("ID_ANTENA")).setValue(antena, db::FieldType::Float);
    query->paramByName(QStringLiteral("ESTACAO")).setValue(estacao, db::FieldType::Text);
    query->open();
    const bool achou = !query->isEmpty();
    query->close();
    return achou;
}

void verificaAntena(db::Query& lista, const db::Dataset* estacao)
{
    const db::Field* antena = lista.fieldByName(QStringLiteral("ID_ANTENA_RFID"));
    // Only a new row, or an edited row whose antenna differs from the loaded value, is checked.
    // Posting an unchanged row skips both lookups.
    const bool nova = lista.state() == db::DatasetState::Insert;
    const bool trocada =
        lista.state() == db::DatasetState::Edit && antena->value() != antena->oldValue();
    if (!nova && !trocada)
        return;
    // A match on this workstation shows the message and aborts the post through db::Abort. A match
    // found by the second check, with an empty workstation value, only informs and lets the post
    // go on.
    if (cadastrada(antena->value(), daEstacao(lista, estacao, QStringLiteral("ESTACAO")))) {
        ui::Prompt::information(
            QStringLiteral("A Antena RFID selecionada já está cadastrada neste terminal!"));
        throw db::Abort();
    }
    if (cadastrada(antena->value(), QString()))
        ui::Prompt::information(
            QStringLiteral("A Antena RFID selecionada já está cadastrada em outro terminal!"));
}

} // namespace

db::Query* TF_ParametroBalancaRFIDDetalhe::criaLista(QObject* parent, db::Dataset* estacao)
{
    auto* lista = new db::Query(parent);
    lista->setObjectName(QStringLiteral("Q_AntenaRFIDItem"));
    lista->setDatabaseName(QStringLiteral("Data_Base"));
    lista->setSql(ParametroBalancaRFIDStatements::lista());
    // The parameter starts at 0 until the workstation editor sets the real key when it reopens the
    // list.
    lista->paramByName(QStringLiteral("ID_PARAMETRO_BALANCA")).setFloat(0);
    lista->setKeyFields(QStringLiteral("ID_PARAMETRO_BALANCA_RFID"));

    auto* update = new db::UpdateSql(lista);
    update->setObjectName(QStringLiteral("Upd_AntenaRFIDItem"));
    update->setSql(db::UpdateKind::Insert, ParametroBalancaRFIDStatements::insere());
    update->setSql(db::UpdateKind::Modify, ParametroBalancaRFIDStatements::altera());
    update->setSql(db::UpdateKind::Delete, ParametroBalancaRFIDStatements::exclui());
    lista->setUpdateObject(update);
    // Cached updates keep inserts, edits and deletes in memory until applyUpdates, so the owning
    // editor decides when they reach the database.
    lista->setCachedUpdates(true);

    // If the workstation dataset is destroyed, data() yields null and daEstacao uses the stored
    // lookup instead of a dangling object.
    const QPointer<db::Dataset> linhaEstacao(estacao);
    lista->afterInsert.add(
        [lista, linhaEstacao](db::Dataset&) { valoresPadrao(*lista, linhaEstacao.data()); });
    lista->beforePost.add(
        [lista, linhaEstacao](db::Dataset&) { verificaAntena(*lista, linhaEstacao.data()); });
    return lista;
}

TF_ParametroBalancaRFIDDetalhe::TF_ParametroBalancaRFIDDetalhe(db::Query& Q_AntenaRFIDItem,
                                                               QWidget* owner)
    : framework::TF_DetailGrid5(owner), m_lista(Q_AntenaRFIDItem)
{
    setObjectName(QStringLiteral("F_ParametroBalancaRFIDDetalhe"));
    setWindowTitle(QStringLiteral("RFID Detalhe Item"));

    qryRFID = new db::Query(this);
    qryRFID->setObjectName(QStringLiteral("qryRFID"));
    qryRFID->setDatabaseName(QStringLiteral("Data_Base"));
    qryRFID->setSql(ParametroBalancaRFIDStatements::antenas());

    auto* form = new QFormLayout;
    // Every control built here is bound to a field of m_lista.
    const ui::FormBuilder construtor(nullptr, &m_lista);
    CmbAntenaRFID = construtor.lookupCombo(QStringLiteral("ID_ANTENA_RFID"), QString(),
                                           QStringLiteral("CmbAntenaRFID"));
    // The combo stores ID_ANTENA_RFID and shows the catalogue's DESCRICAO column.
    CmbAntenaRFID->setListSource(qryRFID, QStringLiteral("ID_ANTENA_RFID"),
                                 {{.field = QStringLiteral("DESCRICAO"), .title = QString()}},
                                 false);
    form->addRow(QStringLiteral("Antena RFID"), CmbAntenaRFID);

    // These three edits are filled from the catalogue by CmbAntenaRFIDPropertiesCloseUp when an
    // antenna is picked.
    edtTipoComunicacao = construtor.displayEdit(QStringLiteral("TIPO_COMUNICACAO"), QString(),
                                                QStringLiteral("edtTipoComunicacao"));
    form->addRow(QStringLiteral("Tipo Comunicação"), edtTipoComunicacao);
    edtIP = construtor.displayEdit(QStringLiteral("IP"), QString(), QStringLiteral("edtIP"));
    form->addRow(QStringLiteral("IP"), edtIP);
    edtPorta =
        construtor.displayEdit(QStringLiteral("PORTA"), QString(), QStringLiteral("edtPorta"));
    form->addRow(QStringLiteral("Porta"), edtPorta);
    clientLayout()->addLayout(form);
    FirstTabField = CmbAntenaRFID;

    // activated fires only on a user pick, not when the row loads, so moving between rows never
    // overwrites their stored details.
    connect(CmbAntenaRFID, &QComboBox::activated, this,
            ui::ErrorRouter::guard([this] { CmbAntenaRFIDPropertiesCloseUp(); }));
    GuardWrites(m_lista);
}

void TF_ParametroBalancaRFIDDetalhe::FormShow()
{
    TF_DetailGrid5::FormShow();
    // Closing before opening rereads the catalogue, so antennas added since the last show appear.
    qryRFID->close();
    qryRFID->open();
}

void TF_ParametroBalancaRFIDDetalhe::CmbAntenaRFIDPropertiesCloseUp()
{
    // Moves the catalogue cursor to the row's antenna; nothing is copied when no catalogue row
    // matches or the row is not being edited.
    if (!qryRFID->locate(QStringLiteral("ID_ANTENA_RFID"),
                         {m_lista.value(QStringLiteral("ID_ANTENA_RFID"))}))
        return;
    if (!m_lista.isEditing())
        return;
    // Each of the three columns is copied from the catalogue row to the same-named field of the
    // list row.
    for (const char* campo : {"TIPO_COMUNICACAO", "IP", "PORTA"})
        m_lista.fieldByName(QString::fromLatin1(campo))
            ->setValue(qryRFID->value(QString::fromLatin1(campo)));
}
