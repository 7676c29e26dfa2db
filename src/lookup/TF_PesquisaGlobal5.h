#pragma once

#include "SearchDialog.h"

#include <QStringList>

class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;
class QToolButton;

// pgSingle: the list only; pgWordSearch: the list with the search panel.
enum pgStyle { pgSingle, pgWordSearch };

// The search dialog every window of the module fills its code fields with,
// one for the whole module. The caller's SELECT is wrapped as a derived table;
// a search narrows it by one column, a title click sorts it, and the value of
// one column of the chosen row is returned.
class TF_PesquisaGlobal5 : public SearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    // The value of column ResultField (counted from 1, ROWID included) of the
    // row the user confirms; null when the user cancels. DefaultField counts
    // from 1 over all result columns, DefaultOperator from 1 over the
    // operator list. Errors opening SQL leave Open before the window shows.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString& OrderField = QString());

    // A comparison for the search condition and the text bound to its
    // parameter; the value is never part of the statement.
    struct Condicao {
        QString sql;
        QString valor;
    };
    // Operators as listed: "Iniciado", "Finalizado", "Contendo", "=", "<",
    // "<=", ">", ">=", "<>". Throws DbError for any other.
    static Condicao Predicado(const QString& operador, const QString& valor);
    static const QString parametro; // the search value's parameter name

    static const QStringList operadores;

protected:
    // The family's members differ in the operator order and in what a search
    // with one hit and a ROWID column do.
    struct Variant {
        QStringList operators;
        QString searchCaption;     // toolbar button and window menu
        QString textSearchCaption; // menu of the search text
        bool hidesRowId = true;
        bool confirmsSingleMatch = true;
        bool focusesSearchText = false; // in list mode too
    };
    TF_PesquisaGlobal5(const Variant& variant, QWidget* parent);

    QVariant openSearch(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                        pgStyle Style, const QString& OrderField);
    // The value returned when the user confirms.
    virtual QVariant result(int ResultField) const;
    // Runs when a search found exactly one row.
    virtual void singleMatch();

    void afterOpen() override;
    void titleClicked(const QString& field) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildSearchPanel();
    void Localizar();
    bool isRowId(const QString& name) const;

    Variant m_variant;
    bool m_searchMode = false;
    bool m_selectOnActivation = false;
    QFrame* m_panel = nullptr;
    QLineEdit* m_searchText = nullptr;
    QComboBox* m_columns = nullptr;
    QComboBox* m_operators = nullptr;
    QButtonGroup* m_caseModes = nullptr;
    QRadioButton* m_upper = nullptr;
    QRadioButton* m_lower = nullptr;
    QRadioButton* m_exact = nullptr;
    QToolButton* m_searchButton = nullptr;
    QAction* m_searchEntry = nullptr;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
