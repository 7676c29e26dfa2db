/*
 * Copies one workstation's settings onto a destination station typed by the user, creating it or
 * replacing an existing one. The static Copiar drives the whole flow: it checks the user's
 * permissions, opens this dialog with an origin preselected, and reads back the chosen origin and
 * destination once the dialog closes. It then asks estacaoExistente whether the destination
 * already exists, confirms any overwrite, and has copia run the copy statement. The showEvent
 * reload of the origin list and the GerarCopia flag tie the dialog's lifetime to that flow.
 */
#include "TF_Parametro_Balanca_Copia.h"

#include "ParametroBalancaCopiaStatements.h"
#include "errors/TF_Erro.h"
#include "framework/UserPermissions.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/NumberInput.h"
#include "platform/ui/Prompt.h"
#include "session/SharedDb.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <memory>

namespace {

// Modal error box offering only an Ok button.
void erro(const QString& texto)
{
    ui::Prompt::ask(texto, ui::PromptIcon::Error, ui::PromptButton::Ok, ui::PromptButton::Ok,
                    QStringLiteral(".:: Erro ::."));
}

// The copy's error as the database gave it; but a lock another user held
// past the wait is told as the error window tells it, in the session's
// language: the database's raw words for it mean nothing to a planner.
QString mensagemDoErro(const std::exception& e)
{
    const QString mensagem = ui::ErrorRouter::messageOf(e);
    // Only a database error with the Busy code is passed through the error window's translation;
    // every other error keeps the router's message.
    const auto* banco = dynamic_cast<const db::DbError*>(&e);
    if (banco && banco->code() == db::DbError::Busy)
        return TF_Erro::Traducao(mensagem);
    return mensagem;
}

} // namespace

TF_Parametro_Balanca_Copia::TF_Parametro_Balanca_Copia(QWidget* parent)
    : framework::TFilter5(parent)
{
    setObjectName(QStringLiteral("F_Parametro_Balanca_Copia"));
    setWindowTitle(QStringLiteral("Copiar Estação"));

    // Lists the origin stations; its ESTACAO column size also limits the destination name.
    Q_Estacao = new db::Query(this);
    Q_Estacao->setObjectName(QStringLiteral("Q_Estacao"));
    Q_Estacao->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Estacao->setSql(ParametroBalancaCopiaStatements::estacoes());

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    cmbOrigem = new QComboBox;
    cmbOrigem->setObjectName(QStringLiteral("cmbOrigem"));
    // Every origin reads in full, in the box and in its list.
    cmbOrigem->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmbOrigem->setMinimumContentsLength(30);
    form->addRow(QStringLiteral("Empresa/Estação Origem"), cmbOrigem);
    edtDestino = new QLineEdit;
    edtDestino->setObjectName(QStringLiteral("edtDestino"));
    // textEdited fires only on user edits, not on setText, so forcing upper case here cannot loop;
    // the cursor is restored because setText moves it to the end.
    connect(edtDestino, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const QString maiusculo = texto.toUpper();
        if (maiusculo == texto)
            return;
        const int cursor = edtDestino->cursorPosition();
        edtDestino->setText(maiusculo);
        edtDestino->setCursorPosition(cursor);
    });
    form->addRow(QStringLiteral("Estação Destino"), edtDestino);
    clientLayout()->addLayout(form);
}

void TF_Parametro_Balanca_Copia::reabreOrigens()
{
    // On the first load the combo is empty, so the id handed to selecionaOrigem before showing is
    // used; on later reloads the user's current choice is kept.
    const QVariant escolhida = cmbOrigem->count() > 0 ? origem() : m_origem;
    cmbOrigem->clear();
    Q_Estacao->close();
    Q_Estacao->open();
    // Each row adds its description as the text and its ID_PARAMETRO_BALANCA as item data.
    for (Q_Estacao->first(); !Q_Estacao->eof(); Q_Estacao->next())
        cmbOrigem->addItem(Q_Estacao->fieldByName(QStringLiteral("DESC_ESTACAO"))->asString(),
                           Q_Estacao->value(QStringLiteral("ID_PARAMETRO_BALANCA")));
    // If the kept id is no longer listed, the combo ends up with no selection.
    selecionaOrigem(escolhida);
}

void TF_Parametro_Balanca_Copia::selecionaOrigem(const QVariant& idParametroBalanca)
{
    m_origem = idParametroBalanca;
    int linha = -1;
    // Ids are compared as doubles so integer and float variants of the same id match; a null id
    // matches nothing and leaves index -1.
    for (int i = 0; i < cmbOrigem->count(); ++i)
        if (!idParametroBalanca.isNull() &&
            cmbOrigem->itemData(i).toDouble() == idParametroBalanca.toDouble())
            linha = i;
    cmbOrigem->setCurrentIndex(linha);
}

QVariant TF_Parametro_Balanca_Copia::origem() const
{
    // With nothing selected the origin is a null QVariant.
    return cmbOrigem->currentIndex() < 0 ? QVariant() : cmbOrigem->currentData();
}

void TF_Parametro_Balanca_Copia::showEvent(QShowEvent* event)
{
    TFilter5::showEvent(event);
    // Show events from the window system, such as restoring a minimized window, skip the reload so
    // the user's choice is left alone.
    if (event->spontaneous())
        return;
    ui::ErrorRouter::run([this] { reabreOrigens(); });
    // Cleared on each show so a confirmation from an earlier showing cannot carry over.
    GerarCopia = false;
    // The origin comes preselected: what the user types first is the destination.
    edtDestino->setFocus(Qt::OtherFocusReason);
}

void TF_Parametro_Balanca_Copia::SpeedButton2Click()
{
    if (edtDestino->text().isEmpty()) {
        ui::Prompt::warning(QStringLiteral("Estação DESTINO não informada!"),
                            QStringLiteral(".:: Advertência ::."));
        edtDestino->setFocus();
        return;
    }
    // A name longer than the computer name column is refused here, in words,
    // rather than by the database naming its column inside the copy's error.
    // What is sent is trimmed; the column counts characters.
    const db::Field* estacao = Q_Estacao->findField(QStringLiteral("ESTACAO"));
    // Without the column size (0) the length check is skipped.
    const int tamanho = estacao ? estacao->size() : 0;
    // toUcs4 counts code points, so with a 10-character column "ESTACAO_01 " passes (10 after
    // trimming) but "ESTACAO_012" is refused.
    if (tamanho > 0 && edtDestino->text().trimmed().toUcs4().size() > tamanho) {
        ui::Prompt::warning(ui::NumberInput::tooLong(QStringLiteral("Estação Destino"), tamanho),
                            QStringLiteral(".:: Advertência ::."));
        edtDestino->setFocus();
        return;
    }
    // Set only after both checks pass; Copiar treats any other close as a cancel.
    GerarCopia = true;
    TFilter5::SpeedButton2Click();
}

void TF_Parametro_Balanca_Copia::SpeedButton1Click()
{
    GerarCopia = false;
    TFilter5::SpeedButton1Click();
}

// Any failure of the statement propagates as an exception to Copiar, which reports it.
void TF_Parametro_Balanca_Copia::copia(const QVariant& origem, const QString& destino)
{
    db::TempQuery query;
    query->setSql(ParametroBalancaCopiaStatements::copia());
    query->paramByName(QStringLiteral("ID_PARAMETRO_BALANCA_ORIGEM"))
        .setValue(origem, db::FieldType::Float);
    query->paramByName(QStringLiteral("ESTACAO_DESTINO")).setText(destino.trimmed());
    query->execSql();
}

// Finds a station of the current company with the destination name and returns its display name,
// e.g. ESTACAO "BAL01" with alias "Pesagem" gives "BAL01 (Pesagem)"; an empty alias gives just
// "BAL01".
std::optional<QString> TF_Parametro_Balanca_Copia::estacaoExistente(const QVariant& origem,
                                                                    const QString& destino)
{
    db::TempQuery query;
    query->setSql(ParametroBalancaCopiaStatements::destino());
    query->paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(EmpresaAtual(), db::FieldType::Float);
    query->paramByName(QStringLiteral("ID_PARAMETRO_BALANCA_ORIGEM"))
        .setValue(origem, db::FieldType::Float);
    query->paramByName(QStringLiteral("ESTACAO_DESTINO")).setText(destino.trimmed());
    query->open();
    // Onto itself is no overwrite: the database refuses that copy.
    if (query->isEmpty() ||
        (!origem.isNull() &&
         query->fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA"))->asFloat() ==
             origem.toDouble()))
        return std::nullopt;
    QString nome = query->fieldByName(QStringLiteral("ESTACAO"))->asString();
    const QString apelido = query->fieldByName(QStringLiteral("NOME_ALIAS"))->asString();
    if (!apelido.isEmpty())
        nome += QStringLiteral(" (") + apelido + QLatin1Char(')');
    return nome;
}

namespace {

// Returns false so callers can return its result directly.
bool recusa(const QString& mensagem)
{
    ui::Prompt::warning(mensagem);
    return false;
}

const QString semInclusao = QStringLiteral("Usuário sem permissão para incluir registros!");
const QString semAlteracao = QStringLiteral("Usuário sem permissão para alterar registros!");
const QString semExclusao = QStringLiteral("Usuário sem permissão para excluir registros!");

} // namespace

bool TF_Parametro_Balanca_Copia::Copiar(const QVariant& origem, QWidget* parent)
{
    // The copy creates the destination workstation, or replaces the settings,
    // scales and antennas of an existing one: a user who may do neither is
    // refused before the dialog opens.
    const framework::UserPermissions permissoes = framework::UserPermissions::read();
    // Replacing needs both update and delete rights; e.g. noInsert with both rights still opens
    // the dialog, since the destination may already exist.
    const bool substitui = !permissoes.noUpdate && !permissoes.noDelete;
    if (permissoes.noInsert && !substitui)
        return recusa(semInclusao);
    auto dialogo = std::make_unique<TF_Parametro_Balanca_Copia>(parent);
    dialogo->selecionaOrigem(origem);
    dialogo->showModal();
    // Closing without the confirming button leaves GerarCopia false and nothing is copied.
    if (!dialogo->GerarCopia)
        return false;
    const QVariant escolhida = dialogo->origem();
    const QString destino = dialogo->edtDestino->text();
    try {
        // An existing destination is checked for update rights first, then delete rights, before
        // the user is asked; No is the default answer.
        if (const std::optional<QString> existente = estacaoExistente(escolhida, destino)) {
            if (permissoes.noUpdate)
                return recusa(semAlteracao);
            if (permissoes.noDelete)
                return recusa(semExclusao);
            const QString pergunta =
                QStringLiteral("A Estação Destino ") + *existente +
                QStringLiteral(" já está cadastrada.\rSeus parâmetros, balanças e antenas serão "
                               "substituídos pelos da estação de origem.\rDeseja continuar?");
            if (ui::Prompt::ask(pergunta, ui::PromptIcon::Question,
                                ui::PromptButton::Yes | ui::PromptButton::No,
                                ui::PromptButton::No) != ui::PromptButton::Yes)
                return false;
        } else if (permissoes.noInsert) {
            return recusa(semInclusao);
        }
        copia(escolhida, destino);
    } catch (const std::exception& e) {
        erro(QStringLiteral("Erro ao copiar os Parâmetros Balança.\r\r") + mensagemDoErro(e));
        erro(QStringLiteral("Problemas na Geração da Cópia do Parâmetros Balança, a Cópia não foi "
                            "gerada."));
        return false;
    }
    // True only when copia finished without throwing.
    return true;
}
