// "Bestanden importeren" and "Bestanden exporteren": several definitions in one go. The import runner can first
// start an outside program that prepares the files and waits until it has ended; the export runner can start
// one that takes the exported files over. Both run unattended when opened with "no show".
#pragma once

#include "platform/ui/dialogs.h"

#include <memory>

class QProcess;
class QTreeWidget;

namespace orv::data {
class DataSession;
}

namespace orv::exchange {

class ImportRunner : public ui::Dialog {
public:
    ImportRunner();
    ~ImportRunner() override;
    void runImport();
    void importfiles();
    [[nodiscard]] QTreeWidget* list() const { return list_; }
    bool noshow = false;

protected:
    bool init() override;

private:
    std::unique_ptr<data::DataSession> session_;
    QTreeWidget* list_ = nullptr;
    QProcess* process_ = nullptr;
};

class ExportRunner : public ui::Dialog {
public:
    ExportRunner();
    ~ExportRunner() override;
    void runExport();
    [[nodiscard]] QTreeWidget* list() const { return list_; }
    bool noshow = false;

protected:
    bool init() override;

private:
    std::unique_ptr<data::DataSession> session_;
    QTreeWidget* list_ = nullptr;
};

// Starts an outside program named by a setting: the program and its arguments, split as a command line is
// (quotes keep blanks together), never through a shell. Null when it could not be started.
QProcess* startOutsideProgram(const QString& command, QObject* parent);

} // namespace orv::exchange
