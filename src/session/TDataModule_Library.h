#pragma once

#include "ConnectionSettings.h"
#include "platform/db/FieldType.h"

#include <QObject>
#include <QStringList>
#include <memory>

namespace db {
class Connection;
}
namespace ui {
class GridStyleSheet;
class LanguageDispatcher;
class ToolkitLocalizer;
} // namespace ui

// The module's one database connection (alias "Data_Base"), the language the
// translated windows follow, the optional translation of the grid toolkit's
// own texts and the shared grid style.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    // translationFolder: where "traducaodevexpress.ini" is looked for; the
    // host executable's folder when empty.
    explicit TDataModule_Library(QObject* owner = nullptr,
                                 const QString& translationFolder = QString());
    ~TDataModule_Library() override;

    // Adopts the host's open connection and the parameters the host left in
    // its session table, then selects the language they name.
    void Handover(db::NativeHandle hostHandle);

    int language() const;

    // The parameter list the connection opens with when no host hands over.
    static QStringList defaultParams(const ConnectionSettings& settings);

    ui::LanguageDispatcher* siLangDispatcher_Main = nullptr;
    db::Connection* Database1 = nullptr;
    std::unique_ptr<ui::ToolkitLocalizer> cxLocalizer;
    std::unique_ptr<ui::GridStyleSheet> Main_StyleRepository_Default;

private:
    void DataModuleCreate(const QString& translationFolder);
    void Database1AfterConnect(db::Connection& connection);
    QString collectSessionParameters();

    ConnectionSettings m_settings;
};

// The data module of the running library; null outside library start and LibExit.
extern TDataModule_Library* DataModule_Library;
