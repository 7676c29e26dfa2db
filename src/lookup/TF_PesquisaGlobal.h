#pragma once

#include "SearchDialog.h"

#include <QVariantList>

class QAction;
class QButtonGroup;
class QFrame;
class QLineEdit;
class QRadioButton;
class QToolButton;

// The oldest search dialog, one for the whole module. The caller writes the
// statement into query() itself, comparing where it likes with the text
// parameter WordSearch, sets ResultField and WordSearch, then calls Open.
class TF_PesquisaGlobal : public SearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;

    // The value of column ResultField of the confirmed row; null when the
    // user cancels.
    QVariant Open();
    // Column `index` (counted from 1) of the row last confirmed.
    QVariant GetResults(int index) const;

    int ResultField = 1;
    bool WordSearch = false; // shows the search panel

    static const QString parametro; // "WordSearch"

protected:
    // Toggles between ascending and descending order on the column.
    void titleClicked(const QString& field) override;
    void showEvent(QShowEvent* event) override;

private:
    void Pesquisar();
    // The typed text, trimmed, in upper case, with % where the mode says.
    QString pattern() const;

    QFrame* m_panel = nullptr;
    QLineEdit* m_searchText = nullptr;
    QRadioButton* m_contains = nullptr;
    QRadioButton* m_startsWith = nullptr;
    QRadioButton* m_endsWith = nullptr;
    QToolButton* m_searchButton = nullptr;
    QAction* m_searchEntry = nullptr;
    QVariantList m_results;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
