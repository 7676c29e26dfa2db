#pragma once

#include "TF_Global_Form5.h"
#include "TranslationTable.h"

#include <QAbstractItemView>
#include <QPointer>
#include <functional>

namespace db {
class Connection;
class Dataset;
class Query;
} // namespace db

namespace framework {

// State that the read-only presentation took away from one control. Slot 0
// holds the window's show handler.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass; // "TSpeedButton", "TMenuItem" or "TDBGrid"
    bool Enabled = true;
    QAbstractItemView::EditTriggers ReadOnly = QAbstractItemView::NoEditTriggers;
    bool DataReadOnly = false; // grids: whether their cells could be changed at all
    std::function<void()> OnShow;
};

// Record editor: edits one row of a dataset owned by its caller, modally.
// Saves post the row and apply the dataset's cached changes inside a
// transaction; closing with unsaved changes asks whether to save. A user
// without change permission sees the row read-only, and nothing the editor or
// what it opens writes may change a row for that user (see checkWrite).
class TF_DetailGrid5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget* parent = nullptr);

    // --- entry operations ---------------------------------------------------
    void NovoRegistro(db::Dataset& dataset);
    void AlteraRegistro(db::Dataset& dataset);
    // Retorno is the answer used when Pergunta is false: 6 (yes) deletes.
    // True when the row was deleted; an answer No changes nothing.
    bool ExcluiRegistro(db::Dataset& dataset, bool Pergunta, int Retorno = 7);
    // The permission check and the question of ExcluiRegistro alone, for a
    // caller that must do more than delete once the user said yes.
    bool ConfirmaExclusao();

    // --- steps for derived windows ------------------------------------------
    void Novo();
    void Altera();
    void Grava();
    void Cancela();
    void ExecutaOnExit();
    void CliqueTitulo(db::Query& query, const QString& fieldName);
    // A dataset the editor opens (a detail list written row by row) obeys the
    // same permissions as the edited row. The dataset must not outlive the
    // editor.
    void GuardWrites(db::Dataset& dataset);
    // Refuses (message, then a silent abort) a write the permissions forbid.
    void checkWrite(const db::Dataset& dataset) const;
    void checkDelete() const;

    // Whether the read-only presentation is in force for this operation.
    bool readOnlyPresentation() const { return m_readOnlyPresentation; }
    int SavedObjectsCount() const { return int(SavedObjects.size()); }

    db::Dataset* MainTable = nullptr;
    QWidget* FirstTabField = nullptr;
    std::function<void(bool)> OnCommit; // inside the save transaction; true for a delete
    std::function<void()> OnShow;       // the window's show handler
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    QList<TSavedObject> SavedObjects;
    bool SaveObjectsNow = false;

    QToolButton* B_Novo = nullptr;
    QToolButton* B_Grava = nullptr;
    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Novo1 = nullptr;
    QAction* Grava1 = nullptr;
    QAction* Sair1 = nullptr;
    // For detail grids of derived windows; the base binds no action.
    QMenu* PopupMenu2 = nullptr;
    QAction* Adiciona1 = nullptr;
    QAction* Modifica1 = nullptr;
    QAction* Exclui1 = nullptr;
    TranslationTable siLang_F_DetailGrid5;

protected:
    virtual void FormShow();
    virtual void FormActivate();
    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick();

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void readPermissions();
    void restoreSavedObjects();
    void focusChanged(QWidget* now);
    void showForEntry();
    bool closeQuery();
    db::Connection& connection() const;
    [[noreturn]] void refuse(const QString& key) const;
    void setupTranslations();

    bool m_readOnlyPresentation = false;
    // Window entries whose shortcut a focused grid's own entry holds for now.
    QList<QPair<QPointer<QAction>, QKeySequence>> m_yieldedShortcuts;
};

} // namespace framework
