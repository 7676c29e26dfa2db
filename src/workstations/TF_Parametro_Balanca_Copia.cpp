#include "TF_Parametro_Balanca_Copia.h"

#include "framework/UserPermissions.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/Prompt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <memory>

namespace {

const QStringList selectEstacoes = {
    QStringLiteral("SELECT /*PRG #7619*/ pb.id_parametro_balanca,"),
    QStringLiteral("       pb.codigo_empresa,"),
    QStringLiteral("       pb.balanca,"),
    QStringLiteral("       pb.estacao,"),
    QStringLiteral("       '('|| TRIM(to_char(pb.codigo_empresa,'00')) ||') '|| pb.estacao "
                   "desc_estacao"),
    QStringLiteral("  FROM kavro_pcp.parametro_balanca pb"),
    QStringLiteral(" ORDER BY pb.codigo_empresa, pb.estacao"),
};

const QStringList blocoCopia = {
    QStringLiteral("BEGIN"),
    QStringLiteral("  KAVRO_PCP.PKG_PARAMETRO_BALANCA.copiarParametroBalanca("
                   ":ID_PARAMETRO_BALANCA_ORIGEM, :ESTACAO_DESTINO);"),
    QStringLiteral("END;"),
};

void erro(const QString& texto)
{
    ui::Prompt::ask(texto, ui::PromptIcon::Error, ui::PromptButton::Ok, ui::PromptButton::Ok,
                    QStringLiteral(".:: Erro ::."));
}

} // namespace

TF_Parametro_Balanca_Copia::TF_Parametro_Balanca_Copia(QWidget* parent)
    : framework::TFilter5(parent)
{
    setObjectName(QStringLiteral("F_Parametro_Balanca_Copia"));
    setWindowTitle(QStringLiteral("Copiar Estação"));

    Q_Estacao = new db::Query(this);
    Q_Estacao->setObjectName(QStringLiteral("Q_Estacao"));
    Q_Estacao->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Estacao->setSql(selectEstacoes);

    auto* form = new QFormLayout;
    cmbOrigem = new QComboBox;
    cmbOrigem->setObjectName(QStringLiteral("cmbOrigem"));
    form->addRow(QStringLiteral("Empresa/Estação Origem"), cmbOrigem);
    edtDestino = new QLineEdit;
    edtDestino->setObjectName(QStringLiteral("edtDestino"));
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
    const QVariant escolhida = cmbOrigem->count() > 0 ? origem() : m_origem;
    cmbOrigem->clear();
    Q_Estacao->close();
    Q_Estacao->open();
    for (Q_Estacao->first(); !Q_Estacao->eof(); Q_Estacao->next())
        cmbOrigem->addItem(Q_Estacao->fieldByName(QStringLiteral("DESC_ESTACAO"))->asString(),
                           Q_Estacao->value(QStringLiteral("ID_PARAMETRO_BALANCA")));
    selecionaOrigem(escolhida);
}

void TF_Parametro_Balanca_Copia::selecionaOrigem(const QVariant& idParametroBalanca)
{
    m_origem = idParametroBalanca;
    int linha = -1;
    for (int i = 0; i < cmbOrigem->count(); ++i)
        if (!idParametroBalanca.isNull() &&
            cmbOrigem->itemData(i).toDouble() == idParametroBalanca.toDouble())
            linha = i;
    cmbOrigem->setCurrentIndex(linha);
}

QVariant TF_Parametro_Balanca_Copia::origem() const
{
    return cmbOrigem->currentIndex() < 0 ? QVariant() : cmbOrigem->currentData();
}

void TF_Parametro_Balanca_Copia::showEvent(QShowEvent* event)
{
    TFilter5::showEvent(event);
    if (event->spontaneous())
        return;
    ui::ErrorRouter::run([this] { reabreOrigens(); });
    GerarCopia = false;
}

void TF_Parametro_Balanca_Copia::SpeedButton2Click()
{
    if (edtDestino->text().isEmpty()) {
        ui::Prompt::warning(QStringLiteral("Estação DESTINO não informada!"),
                            QStringLiteral(".:: Advertência ::."));
        edtDestino->setFocus();
        return;
    }
    GerarCopia = true;
    TFilter5::SpeedButton2Click();
}

void TF_Parametro_Balanca_Copia::SpeedButton1Click()
{
    GerarCopia = false;
    TFilter5::SpeedButton1Click();
}

void TF_Parametro_Balanca_Copia::copia(const QVariant& origem, const QString& destino)
{
    db::TempQuery query;
    query->setSql(blocoCopia);
    query->paramByName(QStringLiteral("ID_PARAMETRO_BALANCA_ORIGEM"))
        .setValue(origem, db::FieldType::Float);
    query->paramByName(QStringLiteral("ESTACAO_DESTINO")).setText(destino.trimmed());
    query->execSql();
}

bool TF_Parametro_Balanca_Copia::Copiar(const QVariant& origem, QWidget* parent)
{
    // The copy creates the destination workstation or overwrites its settings.
    const framework::UserPermissions permissoes = framework::UserPermissions::read();
    if (permissoes.noInsert) {
        ui::Prompt::warning(QStringLiteral("Usuário sem permissão para incluir registros!"));
        return false;
    }
    if (permissoes.noUpdate) {
        ui::Prompt::warning(QStringLiteral("Usuário sem permissão para alterar registros!"));
        return false;
    }
    auto dialogo = std::make_unique<TF_Parametro_Balanca_Copia>(parent);
    dialogo->selecionaOrigem(origem);
    dialogo->showModal();
    if (!dialogo->GerarCopia)
        return false;
    try {
        copia(dialogo->origem(), dialogo->edtDestino->text());
    } catch (const std::exception& e) {
        erro(QStringLiteral("Erro ao copiar os Parâmetros Balança.\r\r") +
             ui::ErrorRouter::messageOf(e));
        erro(QStringLiteral("Problemas na Geração da Cópia do Parâmetros Balança, a Cópia não foi "
                            "gerada."));
        return false;
    }
    return true;
}
