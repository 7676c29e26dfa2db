/*
 * Implements a code field bound to a column of the editor's parameter row: a code edit, a search
 * button and a display-only description edit, all children of the given widget. The constructor
 * sends F3 and the button to pesquisa and registers verifica with the editor as the code edit's
 * exit check. pesquisa writes the picked code into the row and then runs verifica itself. verifica
 * looks the description up by the stored code and writes it only when it differs; depending on the
 * Definicao it then warns, clears fields or refuses an inactive layout, and returns false to
 * abandon the exit.
 */
#include "CampoCodigo.h"

#include "TF_ParametroDetalhe.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/FieldType.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/Prompt.h"
#include "session/SharedDb.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <memory>

namespace {

// F3 in the code field presses its search button.
class TeclaPesquisa : public QObject {
public:
    TeclaPesquisa(QToolButton* botao, QObject* pai) : QObject(pai), m_botao(botao) {}

protected:
    // Only a bare F3 is handled, so Shift+F3 or Ctrl+F3 reach the edit as usual.
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F3 &&
            static_cast<QKeyEvent*>(evento)->modifiers() == Qt::NoModifier) {
            if (m_botao->isEnabled())
                m_botao->click();
            // The key is consumed even while the button is disabled, so F3 never reaches the edit
            // itself.
            return true;
        }
        return QObject::eventFilter(alvo, evento);
    }

private:
    QToolButton* m_botao;
};

} // namespace

CampoCodigo::CampoCodigo(TF_ParametroDetalhe& editor, QWidget* pai, Definicao definicao)
    : QObject(pai), m_editor(editor), m_definicao(std::move(definicao))
{
    // The code edit takes the column name as given, while the button's object name is "SB_" plus
    // that column.
    m_codigo = ui::FormBuilder(pai).edit(m_definicao.campo);

    m_botao = new QToolButton(pai);
    m_botao->setObjectName(QStringLiteral("SB_") + m_definicao.campo);
    m_botao->setText(QStringLiteral("..."));
    // With NoFocus the button never takes the cursor, neither by Tab nor by a click, so the code
    // edit stays the focused field.
    m_botao->setFocusPolicy(Qt::NoFocus);

    m_descricao = ui::FormBuilder(pai).displayEdit(m_definicao.campoDescricao);

    // The filter is parented to this object, so Qt deletes it together with the CampoCodigo.
    m_codigo->installEventFilter(new TeclaPesquisa(m_botao, this));
    ui::ErrorRouter::connect(m_botao, &QToolButton::clicked, this, [this] { pesquisa(); });
    // The check's boolean goes back to the editor, and false abandons the exit from the code edit.
    editor.registraSaida(m_codigo, [this] { return verifica(); });
}

void CampoCodigo::setHabilitado(bool habilitado)
{
    m_codigo->setEnabled(habilitado);
    m_botao->setEnabled(habilitado);
}

bool CampoCodigo::habilitado() const
{
    return m_codigo->isEnabled();
}

void CampoCodigo::pesquisa()
{
    // The cursor is moved into the code first, so the field is the current one while the dialog is
    // open.
    m_codigo->setFocus();
    // A montaPesquisa, when set, is called at every opening and replaces sqlPesquisa, so
    // statements that depend on the row's company see its current value.
    const QVariant escolhido = PesquisaDetalhe::abre(
        m_editor, m_definicao.montaPesquisa ? m_definicao.montaPesquisa() : m_definicao.sqlPesquisa,
        m_definicao.colunaResultado, m_definicao.colunaPesquisa, m_definicao.operador);
    // A null result means nothing was picked, and the row is left untouched.
    if (escolhido.isNull())
        return;
    db::Dataset& linha = m_editor.parametros();
    m_editor.checkWrite(linha);
    // The row is put into edit mode only when it is not editing already, because the value is set
    // on the field directly rather than through the edit.
    if (!linha.isEditing())
        linha.edit();
    linha.fieldByName(m_definicao.campo)->setValue(escolhido);
    // The edit is refreshed from the field, since it does not see a value written straight into
    // the field.
    m_codigo->readFromField();
    // The result is ignored here: any warning or clearing has already been done inside verifica.
    verifica();
}

bool CampoCodigo::verifica()
{
    db::Dataset& linha = m_editor.parametros();
    // With no open row set there is nothing to check, and the exit is allowed.
    if (!linha.isActive())
        return true;
    db::Field* codigo = linha.fieldByName(m_definicao.campo);
    db::Field* descricao = linha.fieldByName(m_definicao.campoDescricao);
    // An unchanged value is not written: looking a description up again must
    // not make the row count as changed (and ask to be saved on closing).
    const auto escreve = [&](db::Field* campo, const QVariant& valor) {
        // A null field counts as equal to a null value, and two non-null values are compared with
        // QVariant ==. For example, a description that already holds the value looked up leaves
        // the row unchanged and out of edit mode.
        if ((campo->isNull() && valor.isNull()) || (!campo->isNull() && campo->value() == valor))
            return;
        if (!linha.isEditing())
            linha.edit();
        campo->setValue(valor);
    };
    const auto busca = [&](const QString& filtro) {
        return BuscaValor(m_definicao.tabela, m_definicao.colunaDescricao, m_definicao.colunaChave,
                          filtro, codigo->value());
    };
    const auto volta = [&] {
        if (m_definicao.voltaFoco && m_codigo->isEnabled())
            m_codigo->setFocus();
    };
    const auto inativo = [&] {
        // A null code, or one for which LayoutAtivo returns nonzero, counts as active and resets
        // the memory, so a later inactive layout is reported again.
        if (codigo->isNull() || LayoutAtivo(codigo->asFloat()) != 0) {
            m_inativoAvisado.clear();
            return false;
        }
        // Reported once: the layout stays in the field and the row's save
        // refuses it; reporting it at every exit would lock the user in.
        const QString layout = db::variantToText(codigo->value());
        // Leaving the field a second time with the same inactive layout passes without a message.
        // Typing another inactive layout is reported, because its text differs from
        // m_inativoAvisado.
        if (layout == m_inativoAvisado)
            return false;
        m_inativoAvisado = layout;
        m_editor.valorMantido();
        ui::Prompt::error(QStringLiteral("O Layout (") + db::variantToText(codigo->value()) +
                          QStringLiteral(") encontra-se inativo! Por favor, verifique! "));
        if (m_codigo->isEnabled())
            m_codigo->setFocus();
        return true;
    };

    switch (m_definicao.verificacao) {
    case VerificacaoCodigo::Descreve:
    case VerificacaoCodigo::DescreveOuLimpa: {
        if (codigo->isNull()) {
            escreve(descricao, QVariant());
            return true;
        }
        const QVariant valor = busca(m_definicao.filtro);
        escreve(descricao, valor.isNull() ? QVariant() : valor);
        // Trace: when the code is not found, the description is cleared and the result is true.
        // When it is found, only DescreveOuLimpa with verificaInativo set goes on to the inactive
        // test, so for Descreve a found code always returns true.
        return valor.isNull() || !(m_definicao.verificacao == VerificacaoCodigo::DescreveOuLimpa &&
                                   m_definicao.verificaInativo && inativo());
    }
    case VerificacaoCodigo::DescreveEditando:
        // This case reads the edit's text rather than the field, and outside edit or insert mode
        // it does nothing.
        if (!linha.isEditing() || m_codigo->text().isEmpty())
            return true;
        escreve(descricao, codigo->isNull() ? QVariant() : busca(QString()));
        return true;
    case VerificacaoCodigo::Exige: {
        // With zeroVazio set, a code of 0 is treated as empty, so it passes without a lookup and
        // without a warning.
        if (codigo->isNull() || (m_definicao.zeroVazio && codigo->asFloat() == 0)) {
            if (m_definicao.limpaDescricaoVazio)
                escreve(descricao, QVariant());
            return true;
        }
        const QVariant valor = busca(m_definicao.filtro);
        if (!valor.isNull()) {
            escreve(descricao, valor);
            return true;
        }
        ui::Prompt::warning(m_definicao.mensagem);
        if (m_definicao.limpaCodigo)
            escreve(codigo, QVariant());
        if (m_definicao.limpaDescricao)
            escreve(descricao, QVariant());
        // The edit is refreshed after the code may have been cleared, so it shows the field's
        // value before the cursor goes back to it.
        m_codigo->readFromField();
        volta();
        return false;
    }
    case VerificacaoCodigo::Layout:
        if (codigo->isNull())
            return true;
        escreve(descricao, busca(m_definicao.filtro));
        return !inativo();
    case VerificacaoCodigo::LayoutExigido: {
        // Spaces alone count as empty, because the edit's trimmed text is tested rather than the
        // field.
        if (m_codigo->text().trimmed().isEmpty()) {
            escreve(descricao, QVariant());
            return true;
        }
        const QVariant valor = busca(m_definicao.filtro);
        if (valor.isNull()) {
            ui::Prompt::warning(QStringLiteral("Layout não Encontrado!"));
            escreve(codigo, QVariant());
            escreve(descricao, QVariant());
            m_codigo->readFromField();
            if (m_codigo->isEnabled())
                m_codigo->setFocus();
            return false;
        }
        escreve(descricao, valor);
        return !(m_definicao.verificaInativo && inativo());
    }
    }
    // Not reached for any of the six named checks, because every case returns on its own.
    return true;
}

void CampoCodigo::adicionaNaGrade(QGridLayout* grade, const QString& legenda)
{
    // The new row goes below the rows the grid already reports, so repeated calls stack the fields
    // downward.
    const int row = grade->rowCount();
    auto* rotulo = new QLabel(legenda, grade->parentWidget());
    rotulo->setBuddy(m_codigo);
    // The code edit is held between 8 average character widths and 90 pixels: with 7-pixel
    // characters its range is 56 to 90 pixels.
    m_codigo->setMaximumWidth(90);
    // A reason's code and description read whole, however narrow the group.
    m_codigo->setMinimumWidth(m_codigo->fontMetrics().averageCharWidth() * 8);
    m_descricao->setMinimumWidth(m_descricao->fontMetrics().averageCharWidth() * 40);
    auto* codigo = new QHBoxLayout;
    codigo->addWidget(m_codigo);
    codigo->addWidget(m_botao);
    // A stretch factor of 1 on the description gives it the width left over, and the layout spans
    // grid columns 1 to 3.
    codigo->addWidget(m_descricao, 1);
    grade->addWidget(rotulo, row, 0);
    grade->addLayout(codigo, row, 1, 1, 3);
}
