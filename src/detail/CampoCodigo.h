#pragma once

#include "PesquisaDetalhe.h"

#include <QObject>
#include <QStringList>
#include <functional>

class QGridLayout;
class QToolButton;
class QWidget;
class TF_ParametroDetalhe;

namespace ui {
class DBEdit;
}

// How a code field checks its code when the cursor leaves it.
enum class VerificacaoCodigo {
    Descreve,         // description looked up with the filter; not found: empty
    DescreveEditando, // only while editing/inserting and the field shows text; no filter
    DescreveOuLimpa,  // found: description; not found: description cleared
    Exige,            // empty: stop (clearing the description when asked); not found: warn
    Layout,           // describe on the layout table, then refuse an inactive layout
    LayoutExigido,    // empty: clear; not found: "Layout não Encontrado!"; found: describe
};

// A numeric code typed in an edit bound to a column of the parameter row, the
// search button beside it and the code's description next to it. The search
// fills the code and runs the exit check as if the cursor had left the field;
// F3 in the field presses the search button. Descriptions are always looked up
// by the stored code, bound as a value.
class CampoCodigo : public QObject {
    Q_OBJECT
public:
    struct Definicao {
        QString campo;           // column of the code
        QString campoDescricao;  // display-only column of the row holding the description
        QStringList sqlPesquisa; // the search dialog's statement
        // When set, builds the statement as the search opens (it depends on
        // the row, e.g. its company) and takes the place of sqlPesquisa.
        std::function<QStringList()> montaPesquisa;
        OperadorPesquisa operador = OperadorPesquisa::Iniciado;
        int colunaResultado = 1; // returned column of the search
        int colunaPesquisa = 2;  // default search column
        VerificacaoCodigo verificacao = VerificacaoCodigo::Descreve;

        // The description lookup: description column of `tabela` by its key,
        // with an optional fixed filter (a condition text of the program).
        QString tabela;
        QString colunaDescricao;
        QString colunaChave;
        QString filtro;

        // Exige / LayoutExigido.
        QString mensagem;                 // warning when the code is not found
        bool limpaDescricaoVazio = false; // Exige: clear the description when empty or 0
        bool zeroVazio = true;            // Exige: a code 0 counts as empty (else looked up)
        bool limpaCodigo = false;         // not found: clear the code
        bool limpaDescricao = false;      // not found: clear the description
        bool voltaFoco = true;            // not found: cursor back into the field
        bool verificaInativo = false;     // LayoutExigido, DescreveOuLimpa: also refuse an
                                          // inactive layout that was found
    };

    // Builds the three controls as children of `pai`; the code and the
    // description edits name their columns and are bound by the editor.
    CampoCodigo(TF_ParametroDetalhe& editor, QWidget* pai, Definicao definicao);

    // The field as one row of `grade`: caption, code, search button and
    // description, the description taking the room left.
    void adicionaNaGrade(QGridLayout* grade, const QString& legenda);
    ui::DBEdit* codigo() const { return m_codigo; }
    QToolButton* botao() const { return m_botao; }
    ui::DBEdit* descricao() const { return m_descricao; }
    const Definicao& definicao() const { return m_definicao; }

    // The exit check; false abandons the exit.
    bool verifica();
    // The search button: cursor into the field, the search dialog, and on a
    // pick the code stored and the exit check run.
    void pesquisa();
    // The code field and its button are enabled and disabled together.
    void setHabilitado(bool habilitado);
    bool habilitado() const;

private:
    TF_ParametroDetalhe& m_editor;
    Definicao m_definicao;
    ui::DBEdit* m_codigo = nullptr;
    QToolButton* m_botao = nullptr;
    ui::DBEdit* m_descricao = nullptr;
    QString m_inativoAvisado; // the inactive layout already reported
};
